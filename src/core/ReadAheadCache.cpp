/*
 * Serves byte ranges of an open eBook file, either read straight from the file or through a
 * first-in, first-out list of read-ahead slots. Fetch takes the in-process mutex and then the
 * named cross-process lock, looks for a slot of the same file id that covers the whole request,
 * and on a miss smaller than the slot size reads one slot-sized block starting at the requested
 * offset, reusing the memory of the slot it evicts when it can. Returned StoredBytes share
 * ownership of the slot buffer, so an evicted slot's memory lives on while any caller still holds
 * it. Configure, the counters and Slots take the same mutex.
 */
#include "core/ReadAheadCache.h"

#include <algorithm>
#include <stdexcept>

namespace fw {

namespace {

// The bytes that `count` bytes at `offset` of a file of `size` bytes can have: fewer where
// the file ends.
std::size_t Available(std::int64_t size, std::int64_t offset, std::int64_t count) {
    // Example: a file of 1100 bytes, offset 1000, count 200 gives 100; an offset at or past the
    // end gives 0, never a negative count.
    return static_cast<std::size_t>(std::min(count, std::max<std::int64_t>(0, size - offset)));
}

} // namespace

StoredBytes ReadStoredRange(const ReadOnlyFile& file, std::int64_t offset, std::int64_t count) {
    if (offset < 0 || count < 0)
        throw std::invalid_argument(file.Path() + ": stored file at offset " +
                                    std::to_string(offset) + " with size " + std::to_string(count) +
                                    " is not readable");
    // Never zeroed first, and no larger than what the file holds.
    const std::size_t n = Available(static_cast<std::int64_t>(file.Size()), offset, count);
    std::shared_ptr<std::uint8_t[]> buffer = std::make_shared_for_overwrite<std::uint8_t[]>(n);
    StoredBytes bytes;
    // The size is what ReadAt filled, which is n unless the file shrank after Size was read; the
    // bytes past it stay unwritten.
    bytes.size = file.ReadAt(static_cast<std::uint64_t>(offset), buffer.get(), n);
    bytes.data = buffer.get();
    // The aliasing constructor makes owner share the array's control block, so data stays valid as
    // long as any copy of owner lives.
    bytes.owner = std::shared_ptr<const void>(buffer, buffer.get());
    return bytes;
}

void ReadAheadCache::Configure(std::int32_t slotCount, std::int32_t slotSize) {
    std::lock_guard guard(lock_);
    slotCount_ = slotCount;
    slotSize_ = slotSize;
}

StoredBytes ReadAheadCache::Fetch(const ReadOnlyFile& file, std::int64_t offset,
                                  std::int64_t size) {
    if (offset < 0 || size < 0)
        throw std::invalid_argument(file.Path() + ": stored file at offset " +
                                    std::to_string(offset) + " with size " + std::to_string(size) +
                                    " is not readable");
    // The in-process lock keeps the slot list sound even when the named lock times out.
    std::lock_guard guard(lock_);
    named_.Lock(kMutexTimeoutMs);
    // Releases the named lock on every way out of Fetch, including a throw from ReadAt.
    struct Unlock {
        NamedLockFile& lock;
        ~Unlock() { lock.Unlock(); }
    } unlock{named_};

    const ReadAheadSlot* hit = nullptr;
    for (const auto& slot : slots_) {
        // A hit needs the whole request inside the bytes the slot holds: a slot at 1000 holding
        // 100 bytes serves offset 1050 size 50, but not size 60.
        if (slot.file == file.Id() && slot.start <= offset &&
            offset + size <= slot.start + slot.Length()) {
            hit = &slot;
            break;
        }
    }
    if (hit) {
        ++hits_;
    } else {
        ++misses_;
        // With slotSize_ 0 or less no request passes this test, since size is never negative here,
        // so nothing is cached.
        if (size < slotSize_) {
            const auto fileSize = static_cast<std::int64_t>(file.Size());
            // Nothing beyond the file's end is worth a slot.
            if (offset < fileSize) {
                const std::size_t want = Available(fileSize, offset, slotSize_);
                ReadAheadSlot slot{file.Id(), offset, slotSize_, nullptr, 0, 0};
                // With slotCount_ 0 or less any one slot counts as full, so one slot is evicted
                // and one is pushed back and a single slot is still kept.
                const bool full =
                    static_cast<std::int64_t>(slots_.size()) >= slotCount_ && !slots_.empty();
                if (full) {
                    // The slot that goes lends its memory to the new one, unless a fetch
                    // still holds it or it is too small.
                    ReadAheadSlot& old = slots_.front();
                    // A use count of 1 means no StoredBytes still aliases this buffer; otherwise
                    // the new slot gets fresh memory and the old buffer lives on with its holders.
                    if (old.buffer.use_count() == 1 && old.allocated >= want) {
                        slot.buffer = std::move(old.buffer);
                        slot.allocated = old.allocated;
                    }
                    slots_.pop_front();
                }
                if (!slot.buffer) {
                    slot.buffer = std::make_shared_for_overwrite<std::uint8_t[]>(want);
                    slot.allocated = want;
                }
                slot.length =
                    file.ReadAt(static_cast<std::uint64_t>(offset), slot.buffer.get(), want);
                if (slot.length > 0) { // 0 only when the file shrank meanwhile
                    slots_.push_back(std::move(slot));
                    hit = &slots_.back();
                }
            }
        }
    }
    // Reached for requests of the slot size or more, offsets at or past the end, and empty slot
    // reads.
    if (!hit) return ReadStoredRange(file, offset, size);
    const std::size_t from = static_cast<std::size_t>(offset - hit->start);
    StoredBytes bytes;
    bytes.data = hit->buffer.get() + from;
    // Clamped to what the slot holds; with the slot [1000, 1100) and offset 1050, size 200 gives
    // 50 bytes.
    bytes.size = static_cast<std::size_t>(
        std::min<std::int64_t>(size, hit->Length() - static_cast<std::int64_t>(from)));
    bytes.owner = std::shared_ptr<const void>(hit->buffer, hit->buffer.get());
    return bytes;
}

std::int64_t ReadAheadCache::Hits() const {
    std::lock_guard guard(lock_);
    return hits_;
}

std::int64_t ReadAheadCache::Misses() const {
    std::lock_guard guard(lock_);
    return misses_;
}

std::int32_t ReadAheadCache::SlotCount() const {
    std::lock_guard guard(lock_);
    return slotCount_;
}

std::int32_t ReadAheadCache::SlotSize() const {
    std::lock_guard guard(lock_);
    return slotSize_;
}

std::deque<ReadAheadSlot> ReadAheadCache::Slots() const {
    std::lock_guard guard(lock_);
    return slots_;
}

} // namespace fw
