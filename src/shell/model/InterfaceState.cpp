/*
 * Reads and writes the window's interface flags and font level under one Registry key, each under
 * its own value name. Load leaves a field absent when its name is missing, and Save skips absent
 * fields, so saving a loaded state rewrites only the values that were found.
 */
#include "shell/model/InterfaceState.h"

namespace fw::shell {

namespace {
constexpr std::string_view kTextLabels = "TextLabels", kTexture = "Texture", kToolbar = "Toolbar",
                           kStatusBar = "StatusBar", kFontSize = "FontSize";
} // namespace

InterfaceState InterfaceState::Load(const Registry& registry, std::string_view key) {
    InterfaceState state;
    // A missing key yields a state whose fields are all absent.
    if (!registry.KeyExists(key)) return state;
    // A value that is there counts whatever its type: one that holds no number reads as
    // false, and as a level that is none.
    auto flag = [&](std::string_view name) -> std::optional<bool> {
        auto value = registry.Find(key, name);
        if (!value) return std::nullopt;
        return value->AsBool(false);
    };
    state.textLabels = flag(kTextLabels);
    state.texture = flag(kTexture);
    state.toolbar = flag(kToolbar);
    state.statusBar = flag(kStatusBar);
    if (auto value = registry.Find(key, kFontSize)) {
        // The default -1 lies below kSmallestFont, so a value holding no number leaves fontSize
        // absent, as does an out-of-range level such as 7.
        const int64_t level = value->AsInteger(-1);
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
