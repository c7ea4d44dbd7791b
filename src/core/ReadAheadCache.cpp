#include "core/ReadAheadCache.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// An eBook file opened for one fetch (other processes may read and write it meanwhile).
class ReadFile {
public:
    explicit ReadFile(const std::string& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) throw std::runtime_error("Cannot open file " + path);
        size_ = st.st_size;
    }
    ~ReadFile() { ::close(fd_); }
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    // The bytes that `count` bytes at `offset` can have: fewer where the file ends.
    std::size_t Available(std::int64_t offset, std::int64_t count) const {
        return static_cast<std::size_t>(std::min(count, std::max<std::int64_t>(0, size_ - offset)));
    }
    // Reads `n` bytes at `offset` into `out`; returns how many there were (fewer when the
    // file became shorter meanwhile).
    std::size_t Read(std::int64_t offset, std::size_t n, std::uint8_t* out) const {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(fd_, out + done, n - done,
                                        static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw std::runtime_error("Cannot read file " + path_);
            if (got == 0) break; // the file became shorter meanwhile
            done += static_cast<std::size_t>(got);
        }
        return done;
    }
    std::int64_t Size() const { return size_; }
    // Up to `count` bytes at `offset` in a buffer of their own (never zeroed first, and no
    // larger than what the file holds).
    TStoredBytes Read(std::int64_t offset, std::int64_t count) const {
        const std::size_t n = Available(offset, count);
        std::shared_ptr<std::uint8_t[]> buffer = std::make_shared_for_overwrite<std::uint8_t[]>(n);
        TStoredBytes bytes;
        bytes.size = Read(offset, n, buffer.get());
        bytes.data = buffer.get();
        bytes.owner = std::shared_ptr<const void>(buffer, buffer.get());
        return bytes;
    }

private:
    std::string path_;
    int fd_ = -1;
    std::int64_t size_ = 0;
};

} // namespace

void TReadAheadCache::Configure(std::int32_t slotCount, std::int32_t slotSize) {
    std::lock_guard guard(lock_);
    slotCount_ = slotCount;
    slotSize_ = slotSize;
}

std::vector<std::uint8_t> TReadAheadCache::Fetch(const std::string& file, std::int64_t offset,
                                                 std::int64_t size) {
    const TStoredBytes bytes = FetchShared(file, offset, size);
    return std::vector<std::uint8_t>(bytes.data, bytes.data + bytes.size);
}

TStoredBytes TReadAheadCache::FetchShared(const std::string& file, std::int64_t offset,
                                          std::int64_t size) {
    if (offset < 0 || size < 0)
        throw std::invalid_argument(file + ": stored file at offset " + std::to_string(offset) +
                                    " with size " + std::to_string(size) + " is not readable");
    // The in-process lock keeps the slot list sound even when the named lock times out.
    std::lock_guard guard(lock_);
    named_.Lock(kMutexTimeoutMs);
    struct Unlock {
        NamedLockFile& lock;
        ~Unlock() { lock.Unlock(); }
    } unlock{named_};

    const TReadAheadCacheItem* hit = nullptr;
    for (const auto& slot : slots_) {
        if (slot.file == file && slot.start <= offset &&
            offset + size <= slot.start + slot.Length()) {
            hit = &slot;
            break;
        }
    }
    if (hit) {
        ++hits_;
    } else {
        ++misses_;
        if (size < slotSize_) {
            ReadFile in(file);
            // Nothing beyond the file's end is worth a slot.
            if (offset < in.Size()) {
                const std::size_t want = in.Available(offset, slotSize_);
                TReadAheadCacheItem slot{file, offset, slotSize_, nullptr, 0, 0};
                const bool full =
                    static_cast<std::int64_t>(slots_.size()) >= slotCount_ && !slots_.empty();
                if (full) {
                    // The slot that goes lends its memory to the new one, unless a fetch
                    // still holds it or it is too small.
                    TReadAheadCacheItem& old = slots_.front();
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
                slot.length = in.Read(offset, want, slot.buffer.get());
                if (slot.length > 0) { // 0 only when the file shrank meanwhile
                    slots_.push_back(std::move(slot));
                    hit = &slots_.back();
                }
            }
        }
    }
    if (!hit) {
        ReadFile in(file);
        return in.Read(offset, size);
    }
    const std::size_t from = static_cast<std::size_t>(offset - hit->start);
    TStoredBytes bytes;
    bytes.data = hit->buffer.get() + from;
    bytes.size = static_cast<std::size_t>(
        std::min<std::int64_t>(size, hit->Length() - static_cast<std::int64_t>(from)));
    bytes.owner = std::shared_ptr<const void>(hit->buffer, hit->buffer.get());
    return bytes;
}

std::int64_t TReadAheadCache::Hits() const {
    std::lock_guard guard(lock_);
    return hits_;
}

std::int64_t TReadAheadCache::Misses() const {
    std::lock_guard guard(lock_);
    return misses_;
}

std::int32_t TReadAheadCache::SlotCount() const {
    std::lock_guard guard(lock_);
    return slotCount_;
}

std::int32_t TReadAheadCache::SlotSize() const {
    std::lock_guard guard(lock_);
    return slotSize_;
}

std::deque<TReadAheadCacheItem> TReadAheadCache::Slots() const {
    std::lock_guard guard(lock_);
    return slots_;
}

TReadAheadCache& ReadAheadCache() {
    static TReadAheadCache cache;
    return cache;
}

} // namespace fw
