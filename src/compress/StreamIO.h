#pragma once
// The coders' byte input and output over seekable streams: the stream operations run the
// coders through them.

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

} // namespace fw::compress
