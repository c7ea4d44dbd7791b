#include "shell/model/StoredPageOptions.h"

#include "authoring/OptionsModel.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/model/SettingsStore.h"

#include <filesystem>

namespace fw::shell {

std::string PageKey(const std::string& page) {
    // As PrepareCompile names the page it compiles.
    return ProfileKey(std::filesystem::absolute(page).lexically_normal().string());
}

bool LoadPageOptions(SettingsStore& settings, const std::string& page,
                     authoring::OptionsModel& into) {
    const std::string key = PageKey(page);
    return settings.Use(true, [&](Registry& registry) { into.LoadDialog(registry, key); });
}

} // namespace fw::shell
