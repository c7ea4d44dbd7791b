#pragma once
// The pages visited since the window opened (the history page of the explorer bar).
//
// Each title is listed once, however often it was visited, and keeps the location of its
// first visit; the list is in title order (TitleOrder). Titles are compared exactly
// (letter case counts) to find an earlier visit. The window keeps an eBook's list in the
// Registry (HistoryStore), so that it outlives the window.
//
// The shell: on every title change, name = PageName(title, url, sourceRoot); when
// Add(name, url) returns an index, insert a tree item with the caption `name` at that
// row. A click on row i: ReopenLocation(Entries()[i].location).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::reader {

struct HistoryEntry {
    std::string title;
    std::string location; // the URL of the first visit, as the browser reported it
};

class History {
public:
    // A page whose script changes its title without end cannot grow the list (and the
    // tree) without bound: titles past this many are not listed.
    static constexpr std::size_t kMaxEntries = 10000;
    // Nor does a title longer than this many bytes enter it.
    static constexpr std::size_t kMaxTitleBytes = 4096;

    // Lists a visit. Returns the row the new entry got; nothing when the title is listed
    // already (the first visit's location stays), when it is empty or too long, or when
    // the list is full.
    std::optional<std::size_t> Add(std::string_view title, std::string_view location);

    // In title order.
    const std::vector<HistoryEntry>& Entries() const { return entries_; }
    // The entry of exactly this title, or null.
    const HistoryEntry* Find(std::string_view title) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<HistoryEntry>::const_iterator LowerBound(std::string_view title) const;
    std::vector<HistoryEntry> entries_;
};

} // namespace fw::reader
