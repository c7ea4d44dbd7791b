/*
 * Keeps the folder the choosers last used as one string value under the reader interface key.
 */
#include "shell/model/ChooserFolderSetting.h"

#include "core/RegistryKeys.h"

namespace fw::shell {

namespace {
constexpr std::string_view kChooserFolder = "ChooserFolder";
} // namespace

std::string ChooserFolderSetting::Load(const Registry& registry) {
    const auto value = registry.Find(kReaderInterfaceKey, kChooserFolder);
    // A missing value gives an empty string; any value that is present is passed through AsString.
    return value ? value->AsString() : std::string();
}

void ChooserFolderSetting::Save(Registry& registry, const std::string& folder) {
    registry.WriteString(kReaderInterfaceKey, kChooserFolder, folder);
}

} // namespace fw::shell
