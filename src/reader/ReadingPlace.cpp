/*
 * Reads and writes a ReadingPlace as named values under one registry key. Load checks each value
 * on its own through Number and the page and explorer tests, so a bad value drops only its own
 * field; the window's five values stand or fall together. Save compares against an earlier
 * snapshot and writes only the fields that changed. The explorer page table links bar indices to
 * the names stored in the key.
 */
#include "reader/ReadingPlace.h"

#include "core/Utf8.h"

#include <array>

namespace fw::reader {

namespace {

constexpr std::string_view kPage = "Page", kScrollX = "ScrollX", kScrollY = "ScrollY",
                           kLeft = "Left", kTop = "Top", kWidth = "Width", kHeight = "Height",
                           kMaximized = "Maximized", kExplorer = "Explorer",
                           kExplorerWidth = "ExplorerWidth";
// Each position equals the bar's page index used by ExplorerPageName and ExplorerPageIndex, so the
// order must not change.
constexpr std::array<std::string_view, 5> kExplorerPages = {"History", "Favorites", "Search",
                                                            "Contents", "Index"};

// An integer value of the key within [low, high]; nothing for a missing value, another
// type or a number out of range.
std::optional<int> Number(const Registry& registry, std::string_view key, std::string_view name,
                          int low, int high) {
    const std::optional<std::int64_t> value = registry.FindInteger(key, name);
    // The range check runs on the 64-bit value, so the int conversion below cannot overflow.
    if (!value || *value < low || *value > high) return std::nullopt;
    return int(*value);
}

} // namespace

std::string_view ExplorerPageName(int index) {
    return index >= 0 && index < int(kExplorerPages.size()) ? kExplorerPages[size_t(index)]
                                                            : std::string_view();
}

int ExplorerPageIndex(std::string_view name) {
    for (size_t i = 0; i < kExplorerPages.size(); ++i)
        if (kExplorerPages[i] == name) return int(i);
    return -1;
}

ReadingPlace ReadingPlace::Load(const Registry& registry, std::string_view key) {
    ReadingPlace place;
    // Without the key, every field keeps its default.
    if (!registry.KeyExists(key)) return place;
    if (std::optional<std::string> page = registry.FindString(key, kPage))
        if (page->size() <= kMaxPageBytes && IsValidUtf8(*page)) place.page = std::move(*page);
    // Scroll positions may reach ten times kMaxCoordinate, which is 1000000; a negative or missing
    // one reads as 0.
    place.scrollX = Number(registry, key, kScrollX, 0, kMaxCoordinate * 10).value_or(0);
    place.scrollY = Number(registry, key, kScrollY, 0, kMaxCoordinate * 10).value_or(0);
    const auto left = Number(registry, key, kLeft, -kMaxCoordinate, kMaxCoordinate);
    const auto top = Number(registry, key, kTop, -kMaxCoordinate, kMaxCoordinate);
    const auto width = Number(registry, key, kWidth, kMinWindowSide, kMaxCoordinate);
    const auto height = Number(registry, key, kHeight, kMinWindowSide, kMaxCoordinate);
    // The window's state counts only as a boolean value.
    const std::optional<RegistryValue> maximized = registry.Find(key, kMaximized);
    // If any of the five values is missing or out of range, such as a width of 99, or if Maximized
    // is stored as an integer, window stays empty.
    if (left && top && width && height && maximized && maximized->Type == RegValueType::Boolean)
        place.window = WindowPlace{*left, *top, *width, *height, maximized->Number != 0};
    // An empty name is kept and means the bar was closed; an unknown name leaves explorer empty.
    if (std::optional<std::string> explorer = registry.FindString(key, kExplorer))
        if (explorer->empty() || ExplorerPageIndex(*explorer) >= 0)
            place.explorer = std::move(*explorer);
    place.explorerWidth = Number(registry, key, kExplorerWidth, 1, kMaxCoordinate);
    return place;
}

void ReadingPlace::Save(Registry& registry, std::string_view key,
                        const std::optional<ReadingPlace>& before) const {
    // Without a snapshot, every present field is written, including the page and scroll values at
    // their defaults.
    const bool all = !before.has_value();
    if (all || page != before->page) registry.WriteString(key, kPage, page);
    if (all || scrollX != before->scrollX) registry.WriteInteger(key, kScrollX, scrollX);
    if (all || scrollY != before->scrollY) registry.WriteInteger(key, kScrollY, scrollY);
    // The five window values are written together whenever any of them changed. An empty window
    // writes nothing and leaves the key's earlier values in place.
    if (window && (all || window != before->window)) {
        registry.WriteInteger(key, kLeft, window->left);
        registry.WriteInteger(key, kTop, window->top);
        registry.WriteInteger(key, kWidth, window->width);
        registry.WriteInteger(key, kHeight, window->height);
        registry.WriteBool(key, kMaximized, window->maximized);
    }
    if (explorer && (all || explorer != before->explorer))
        registry.WriteString(key, kExplorer, *explorer);
    if (explorerWidth && (all || explorerWidth != before->explorerWidth))
        registry.WriteInteger(key, kExplorerWidth, *explorerWidth);
}

} // namespace fw::reader
