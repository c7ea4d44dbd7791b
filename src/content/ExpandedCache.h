#pragma once
// Expanded files kept in memory: a second request for the same stored file (the style
// sheets and scripts every page loads, back, forward, refresh) skips the expansion. The
// read-ahead cache below it keeps raw stored bytes; this one keeps what expanding them
// gave, before any template pass. Least recently used entries go first; memory is
// bounded by the byte budget. Safe to use from several threads.

#include "compress/SharedBytes.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace fw::content {

class ExpandedCache {
public:
    // The cache keeps the buffer it is given, shared with whoever else holds it.
    using Bytes = compress::SharedBytes;

    // At most `budget` bytes in all; files larger than `largest` are never kept.
    ExpandedCache(size_t budget, size_t largest);

    // The bytes kept for a catalog entry, or nothing.
    std::optional<Bytes> Find(size_t entry);
    void Put(size_t entry, Bytes bytes);

    size_t Hits() const;
    size_t Misses() const;
    size_t BytesHeld() const;

private:
    using Order = std::list<std::pair<size_t, Bytes>>; // most recently used first

    mutable std::mutex lock_;
    size_t budget_, largest_;
    size_t held_ = 0, hits_ = 0, misses_ = 0;
    Order order_;
    std::unordered_map<size_t, Order::iterator> index_;
};

} // namespace fw::content
