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

    // Up to `count` bytes at `offset`: fewer where the file ends, none beyond it. Nothing is
    // allocated beyond what the file holds; `out`'s room is used again.
    void Read(std::int64_t offset, std::int64_t count, std::vector<std::uint8_t>& out) const {
        const std::int64_t available = std::max<std::int64_t>(0, size_ - offset);
        out.resize(static_cast<std::size_t>(std::min(count, available)));
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                                      static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw std::runtime_error("Cannot read file " + path_);
            if (n == 0) break; // the file became shorter meanwhile
            done += static_cast<std::size_t>(n);
        }
        out.resize(done);
    }
    std::int64_t Size() const { return size_; }
    std::vector<std::uint8_t> Read(std::int64_t offset, std::int64_t count) const {
        std::vector<std::uint8_t> out;
        Read(offset, count, out);
        return out;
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
                // The slot that goes lends its memory to the new one.
                TReadAheadCacheItem slot{file, offset, slotSize_, {}};
                const bool full =
                    static_cast<std::int64_t>(slots_.size()) >= slotCount_ && !slots_.empty();
                if (full) {
                    slot.data = std::move(slots_.front().data);
                    slots_.pop_front();
                }
                in.Read(offset, slotSize_, slot.data);
                if (!slot.data.empty()) { // empty only when the file shrank meanwhile
                    slots_.push_back(std::move(slot));
                    hit = &slots_.back();
                }
            }
        }
    }
    if (!hit) return ReadFile(file).Read(offset, size);
    const std::size_t from = static_cast<std::size_t>(offset - hit->start);
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::int64_t>(size, hit->Length() - static_cast<std::int64_t>(from)));
    return std::vector<std::uint8_t>(hit->data.begin() + static_cast<std::ptrdiff_t>(from),
                                     hit->data.begin() + static_cast<std::ptrdiff_t>(from + n));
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
