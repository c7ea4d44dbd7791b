#pragma once
// The byte input and output that a coder works with. The engine wraps the caller's
// streams in these: it keeps the running sums, the 8 KB refills and the output budget, so
// coders only move bytes. Coders may read and write in blocks.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fw::compress {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `max` bytes to `dst` and returns how many; 0 means the input is used
    // up (or the operation was cancelled). Expanders that need bytes past the end of the
    // coded data treat them as zero bytes.
    virtual size_t Read(uint8_t* dst, size_t max) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Appends `n` bytes. Throws UnableToCompressError when they do not fit in the output
    // budget (a compressor's output must stay below the size of what it codes).
    virtual void Write(const uint8_t* src, size_t n) = 0;
    // A hint that about `n` more bytes will follow: sinks in memory reserve room.
    virtual void Reserve(uint64_t /*n*/) {}
};

// A source over bytes in memory.
class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t Read(uint8_t* dst, size_t max) override {
        size_t n = size_ - pos_ < max ? size_ - pos_ : max;
        if (n) std::memcpy(dst, data_ + pos_, n);
        pos_ += n;
        return n;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A sink that appends to a vector, with an optional budget in bytes.
class VectorSink final : public ByteSink {
public:
    explicit VectorSink(std::vector<uint8_t>& out, size_t budget = SIZE_MAX)
        : out_(out), budget_(budget) {}
    void Write(const uint8_t* src, size_t n) override;
    void Reserve(uint64_t n) override;

private:
    std::vector<uint8_t>& out_;
    size_t budget_;
};

// A sink that keeps nothing: it counts the bytes (for verifying an item without its bytes).
class DiscardSink final : public ByteSink {
public:
    void Write(const uint8_t*, size_t n) override { count_ += n; }
    uint64_t Count() const { return count_; }

private:
    uint64_t count_ = 0;
};

} // namespace fw::compress
