#include "shell/model/InterfaceState.h"

namespace fw::shell {

namespace {
constexpr std::string_view kTextLabels = "TextLabels", kTexture = "Texture", kToolbar = "Toolbar",
                           kStatusBar = "StatusBar", kFontSize = "FontSize";
} // namespace

InterfaceState InterfaceState::Load(const Registry& registry, std::string_view key) {
    InterfaceState state;
    if (!registry.KeyExists(key)) return state;
    auto flag = [&](std::string_view name) -> std::optional<bool> {
        if (!registry.ValueExists(key, name)) return std::nullopt;
        return registry.ReadBool(key, name);
    };
    state.textLabels = flag(kTextLabels);
    state.texture = flag(kTexture);
    state.toolbar = flag(kToolbar);
    state.statusBar = flag(kStatusBar);
    if (registry.ValueExists(key, kFontSize)) {
        const int64_t level = registry.ReadInteger(key, kFontSize, -1);
        if (level >= kSmallestFont && level <= kLargestFont) state.fontSize = int(level);
    }
    return state;
}

void InterfaceState::Save(Registry& registry, std::string_view key) const {
    if (textLabels) registry.WriteBool(key, kTextLabels, *textLabels);
    if (texture) registry.WriteBool(key, kTexture, *texture);
    if (toolbar) registry.WriteBool(key, kToolbar, *toolbar);
    if (statusBar) registry.WriteBool(key, kStatusBar, *statusBar);
    if (fontSize) registry.WriteInteger(key, kFontSize, *fontSize);
}

} // namespace fw::shell
