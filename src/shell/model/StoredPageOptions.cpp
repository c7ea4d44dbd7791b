#include "shell/model/StoredPageOptions.h"

#include "authoring/CompilePage.h"
#include "authoring/OptionsModel.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/model/SettingsStore.h"

namespace fw::shell {

bool LoadPageOptions(SettingsStore& settings, const std::string& page,
                     authoring::OptionsModel& into) {
    const std::string key = authoring::PageProfileKey(page);
    return settings.Use(true, [&](Registry& registry) { into.LoadDialog(registry, key); });
}

} // namespace fw::shell
