#pragma once
// The coders' byte input and output over seekable streams, and streams over them: the
// stream operations run the coders through the first two; a method-3 handler, which takes
// streams, is given the last two when an item is expanded from pieces.

#include "compress/CoderIO.h"
#include "compress/Stream.h"

#include <cstdint>

namespace fw::compress {

// Reads `stream` from its position.
class StreamSource final : public ByteSource {
public:
    explicit StreamSource(Stream& stream) : stream_(stream) {}
    size_t Read(uint8_t* dst, size_t max) override { return stream_.Read(dst, max); }

private:
    Stream& stream_;
};

// Writes `stream` at its position.
class StreamSink final : public ByteSink {
public:
    explicit StreamSink(Stream& stream) : stream_(stream) {}
    void Write(const uint8_t* src, size_t n) override { stream_.Write(src, n); }
    void Reserve(uint64_t n) override { stream_.Reserve(n); }

private:
    Stream& stream_;
};

// The next `size` bytes of a source as a stream that is read front to back: seeking
// anywhere but the position throws.
class SourceStream final : public Stream {
public:
    SourceStream(ByteSource& source, uint64_t size) : source_(source), size_(size) {}
    size_t Read(uint8_t* dst, size_t max) override;
    void Write(const uint8_t* src, size_t n) override;
    uint64_t Position() const override { return pos_; }
    void Seek(uint64_t position) override;
    uint64_t Size() const override { return size_; }

private:
    ByteSource& source_;
    uint64_t size_;
    uint64_t pos_ = 0;
};

// A sink as a stream that is written front to back: seeking anywhere but the end throws.
class SinkStream final : public Stream {
public:
    explicit SinkStream(ByteSink& sink) : sink_(sink) {}
    size_t Read(uint8_t* dst, size_t max) override;
    void Write(const uint8_t* src, size_t n) override;
    uint64_t Position() const override { return size_; }
    void Seek(uint64_t position) override;
    uint64_t Size() const override { return size_; }
    void Reserve(uint64_t n) override { sink_.Reserve(n); }

private:
    ByteSink& sink_;
    uint64_t size_ = 0;
};

} // namespace fw::compress
