#pragma once
// The window's interface state kept per eBook in the Registry (the interface key): the
// tool bar's text labels, the cool bar's texture, whether the cool bar and the status bar
// show, and the page font level the reader chose. Plain C++, so that it is read and
// written without a window.
//
// Every field is optional: a value that the key does not hold is absent when loaded, and
// an absent field is not written when saved.

#include "core/Registry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace fw::shell {

struct InterfaceState {
    std::optional<bool> textLabels = {}; // "TextLabels": the tool bar's buttons show text
    std::optional<bool> texture = {};    // "Texture": the cool bar shows its texture
    std::optional<bool> toolbar = {};    // "Toolbar": the cool bar is visible
    std::optional<bool> statusBar = {};  // "StatusBar": the status bar is visible
    std::optional<int> fontSize = {};    // "FontSize": the font level 0 to 4 the reader chose

    // The lowest and highest font level.
    static constexpr int kSmallestFont = 0, kLargestFont = 4;

    // The values the key holds; all absent when there is no such key. A font level outside
    // 0 to 4 is no level. Throws RegistryError when the store cannot be used.
    static InterfaceState Load(const Registry& registry, std::string_view key);
    // Writes the present fields (creating the key), in the order above. Throws
    // RegistryError when the store cannot be used.
    void Save(Registry& registry, std::string_view key) const;

    bool operator==(const InterfaceState&) const = default;
};

} // namespace fw::shell
