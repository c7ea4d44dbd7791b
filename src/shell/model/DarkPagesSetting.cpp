/*
 * Decides whether the desktop prefers dark colours, maps the portal's number onto the scheme enum,
 * and keeps the reader's own choice as a boolean under the reader interface key.
 */
#include "shell/model/DarkPagesSetting.h"

#include "core/RegistryKeys.h"

namespace fw::shell {

namespace {
constexpr std::string_view kDarkPages = "DarkPages";
} // namespace

bool DesktopPrefersDark(const DesktopColours& desktop) {
    if (desktop.portal == PortalColorScheme::PreferDark) return true;
    if (desktop.portal == PortalColorScheme::PreferLight) return false;
    // Falls back to the palette. Window 40 with text 220 prefers dark; the defaults of 255 and 0,
    // and equal lightnesses, do not.
    return desktop.windowLightness < desktop.textLightness;
}

std::optional<PortalColorScheme> PortalSchemeOf(std::uint32_t value) {
    // Only 0, 1 and 2 map to a scheme; 3 or any larger value gives nothing.
    if (value > std::uint32_t(PortalColorScheme::PreferLight)) return std::nullopt;
    return PortalColorScheme(value);
}

std::optional<bool> DarkPagesSetting::Load(const Registry& registry) {
    // The type is checked first, so ReadBool is only called on a boolean value and any other type
    // counts as no choice.
    if (registry.ValueType(kReaderInterfaceKey, kDarkPages) != RegValueType::Boolean)
        return std::nullopt;
    return registry.ReadBool(kReaderInterfaceKey, kDarkPages);
}

void DarkPagesSetting::Save(Registry& registry, bool on) {
    registry.WriteBool(kReaderInterfaceKey, kDarkPages, on);
}

} // namespace fw::shell
