#pragma once
// Bytes that never change once made, shared without copying: an expanded file handed to
// the browser and kept in the expanded-file cache is one buffer. Copies of a SharedBytes
// share the buffer; the buffer lives as long as any copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw::compress {

class SharedBytes {
public:
    SharedBytes() = default;
    // Takes the vector's bytes over (no copy).
    explicit SharedBytes(std::vector<uint8_t> bytes)
        : SharedBytes(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}
    // Shares the vector (no copy); null: no bytes.
    SharedBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) {
        if (!bytes) return;
        data_ = bytes->data();
        size_ = bytes->size();
        owner_ = std::move(bytes);
    }
    // `size` bytes at `buffer`, filled by the caller before it shares them.
    SharedBytes(std::shared_ptr<const uint8_t[]> buffer, size_t size)
        : owner_(buffer, buffer.get()), data_(buffer.get()), size_(size) {}
    // `size` bytes at `data`, which `owner` keeps alive (e.g. a part of a larger buffer).
    SharedBytes(std::shared_ptr<const void> owner, const uint8_t* data, size_t size)
        : owner_(std::move(owner)), data_(data), size_(size) {}

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    uint8_t operator[](size_t i) const { return data_[i]; }
    void clear() { *this = SharedBytes(); }
    // Whether both share one buffer (the same bytes at the same place).
    bool SameBuffer(const SharedBytes& other) const {
        return data_ == other.data_ && size_ == other.size_;
    }

    // `n` bytes from `from` on, sharing the buffer (no copy). The caller keeps within the
    // bytes.
    SharedBytes Slice(size_t from, size_t n) const { return SharedBytes(owner_, data_ + from, n); }

    // A copy of the bytes, for callers that keep or change them.
    std::vector<uint8_t> ToVector() const { return std::vector<uint8_t>(begin(), end()); }
    operator std::vector<uint8_t>() const { return ToVector(); }

private:
    std::shared_ptr<const void> owner_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace fw::compress
