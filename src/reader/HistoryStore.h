#pragma once
// The history of an eBook kept in the Registry, so that it outlives the window: one string
// value per listed title under the eBook's history key (HistoryKey), holding the location
// of its first visit and the title ("location\ntitle": a URL holds no line break). Values
// are named by a hash of the exact title, so that titles that differ only in letter case
// stay apart. Only what History lists is kept: each title once, bounded.
//
// The shell: when the window presents an eBook, LoadHistory into an empty History; after
// every visit that History::Add listed, KeepVisit. A store that cannot be used throws
// RegistryError from either.

#include "core/Registry.h"
#include "reader/History.h"

#include <string>
#include <string_view>

namespace fw::reader {

// The history key below an eBook's key (EBookKeys::eBookKey, ending in "\").
std::string HistoryKey(std::string_view eBookKey);

// The kept entries added to `history` (a value that is not a kept entry is passed over).
void LoadHistory(const Registry& registry, std::string_view eBookKey, History& history);

// Keeps one entry (a title longer than History keeps, or an empty one, is not kept).
void KeepVisit(Registry& registry, std::string_view eBookKey, const HistoryEntry& entry);

} // namespace fw::reader
