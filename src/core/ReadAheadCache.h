#pragma once
// The read-ahead cache of raw stored bytes.
//
// Files are stored one after another in folder order, so a page and its pictures lie close
// together in the eBook file. On a miss the cache reads a whole slot (the slot size, from
// the requested file on) and serves later requests that fall inside it from memory. Slots
// are replaced first in, first out; a hit does not move its slot. Every fetch holds the
// named lock "FolioweaverCacheMutex" (waited for at most 5000 ms, then the fetch goes on
// unguarded), so fetches of all eBook processes exclude each other.
//
// The cache keeps the bytes as stored (coded or not); expanding them is the caller's work.
// It reads through the eBook's open file (ReadOnlyFile), never by the file's name, and
// keeps the slots of each open file apart.

#include "core/NamedLock.h"
#include "core/ReadOnlyFile.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// One slot: the bytes [Start, Start + Length) of one file.
struct ReadAheadSlot {
    std::uint64_t file = 0;    // the open file the bytes come from (ReadOnlyFile::Id)
    std::int64_t start = 0;    // offset of the first byte in the file
    std::int64_t capacity = 0; // the slot size the slot was filled with
    // The bytes held: the slot size, or fewer at the file's end. Fetches may share them.
    std::shared_ptr<std::uint8_t[]> buffer;
    std::size_t length = 0;    // bytes held
    std::size_t allocated = 0; // room in the buffer

    std::int64_t Length() const { return static_cast<std::int64_t>(length); }
};

// Stored bytes as a fetch hands them out: a view into a slot, or a buffer of their own,
// kept alive by `owner`. They never change.
struct StoredBytes {
    std::shared_ptr<const void> owner;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    std::span<const std::uint8_t> Span() const { return {data, size}; }
};

class ReadAheadCache {
public:
    inline static constexpr std::string_view kMutexName = "FolioweaverCacheMutex";
    inline static constexpr int kMutexTimeoutMs = 5000;

    // No slots; slot count and slot size 0 (so nothing is cached until configured).
    ReadAheadCache() = default;

    // Most slots kept (at least one is kept whatever this says) and bytes read into a new
    // slot (0 or less: nothing is cached). Taken from CacheSlots and CacheSlotSize of the
    // options record.
    void Configure(std::int32_t slotCount, std::int32_t slotSize);

    // Exactly `size` stored bytes from `offset` of `file`, or fewer where the file ends (the
    // caller compares the count with what it asked for). A request of the slot size or more
    // is read directly and never cached. Throws FormatError naming the file when it cannot
    // be read, and std::invalid_argument for a negative offset or size.
    // A hit shares the slot's memory (no copy).
    StoredBytes Fetch(const ReadOnlyFile& file, std::int64_t offset, std::int64_t size);

    std::int64_t Hits() const;
    std::int64_t Misses() const;
    std::int32_t SlotCount() const;
    std::int32_t SlotSize() const;
    // The slots, oldest first (a copy, for statistics and tests).
    std::deque<ReadAheadSlot> Slots() const;

private:
    mutable std::mutex lock_;
    NamedLockFile named_{kMutexName}; // its file stays open between fetches
    std::deque<ReadAheadSlot> slots_;
    std::int64_t hits_ = 0;
    std::int64_t misses_ = 0;
    std::int32_t slotCount_ = 0;
    std::int32_t slotSize_ = 0;
};

// Up to `count` bytes at `offset` of `file` in a buffer of their own, without a cache:
// fewer where the file ends. Throws as ReadAheadCache::Fetch does.
StoredBytes ReadStoredRange(const ReadOnlyFile& file, std::int64_t offset, std::int64_t count);

} // namespace fw
