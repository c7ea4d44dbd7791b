/*
 * Keeps entries_ sorted by TitleLess, so lookup and insertion both use a binary search, and an
 * insert position is also the row where the shell adds its tree item.
 */
#include "reader/History.h"

#include "reader/TitleOrder.h"

#include <algorithm>

namespace fw::reader {

std::vector<HistoryEntry>::const_iterator History::LowerBound(std::string_view title) const {
    // TitleLess is a total order in which only equal titles are equivalent.
    return std::lower_bound(
        entries_.begin(), entries_.end(), title,
        [](const HistoryEntry& entry, std::string_view t) { return TitleLess(entry.title, t); });
}

const HistoryEntry* History::Find(std::string_view title) const {
    const auto it = LowerBound(title);
    return it != entries_.end() && it->title == title ? &*it : nullptr;
}

std::optional<std::size_t> History::Add(std::string_view title, std::string_view location) {
    // The full-list check comes first, so at the limit even an already listed title gives nothing.
    if (title.empty() || title.size() > kMaxTitleBytes || entries_.size() >= kMaxEntries)
        return std::nullopt;
    const auto it = LowerBound(title);
    if (it != entries_.end() && it->title == title) return std::nullopt;
    // The row is where the title sorts: with two entries and a new title sorting between them, the
    // row is 1.
    const auto row = static_cast<std::size_t>(it - entries_.begin());
    entries_.insert(it, HistoryEntry{std::string(title), std::string(location)});
    return row;
}

} // namespace fw::reader
