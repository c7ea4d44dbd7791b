#pragma once
// Where the reader left an eBook, so that the eBook opens there again: the page and its
// scroll position, the window's place, size and state, and the explorer bar's page and
// width. Kept per eBook in the Registry, in the eBook's "Reopen" key (EBookKeys::reopenKey),
// one value per field, written as the reader goes.
//
// Whatever the key holds is only text someone could have put there: Load keeps a value only
// when it has its type and lies in its range (a page of at most kMaxPageBytes, sizes and
// positions within kMaxCoordinate), and the shell checks the page as any kept location
// before it opens it.

#include "core/Registry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw::reader {

struct WindowPlace {
    int left = 0, top = 0, width = 0, height = 0; // the window's normal geometry
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

struct ReadingPlace {
    // "Page": the page shown, as a favorite keeps it (StoredLocation: an internal URL without
    // its scheme prefix, query and fragment kept). Empty: none.
    std::string page;
    // "ScrollX", "ScrollY": the page's scroll position in CSS pixels.
    int scrollX = 0, scrollY = 0;
    // "Left", "Top", "Width", "Height", "Maximized": all five or none.
    std::optional<WindowPlace> window;
    // "Explorer": the explorer bar's page ("History", "Favorites", "Search", "Contents",
    // "Index"), empty when the bar is closed; absent: never recorded.
    std::optional<std::string> explorer;
    // "ExplorerWidth": the bar's width in pixels.
    std::optional<int> explorerWidth;

    static constexpr std::size_t kMaxPageBytes = 4096;
    static constexpr int kMaxCoordinate = 100000;
    // The smallest window worth restoring.
    static constexpr int kMinWindowSide = 100;

    // The values the key holds (see above); empty when there is no key. Throws
    // RegistryError when the store cannot be used.
    static ReadingPlace Load(const Registry& registry, std::string_view key);
    // Writes the fields that differ from `before` (all of them when `before` is empty);
    // an absent window or explorer field is left as the key has it. Throws RegistryError
    // when the store cannot be used.
    void Save(Registry& registry, std::string_view key,
              const std::optional<ReadingPlace>& before = std::nullopt) const;

    bool operator==(const ReadingPlace&) const = default;
};

// The explorer page names the key uses, by the bar's page index (0 history, 1 favorites,
// 2 search, 3 contents, 4 index); empty for another index.
std::string_view ExplorerPageName(int index);
// The index of a page name; -1 for another name.
int ExplorerPageIndex(std::string_view name);

} // namespace fw::reader
