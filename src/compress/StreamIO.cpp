/*
 * SourceStream reads only forward and only up to size_, tracking pos_. SinkStream appends and
 * counts what it wrote in size_. Seek on either accepts only the current position.
 */
#include "compress/StreamIO.h"

#include <algorithm>
#include <stdexcept>

namespace fw::compress {

size_t SourceStream::Read(uint8_t* dst, size_t max) {
    // With size_ 100, pos_ 90 and max 64, n is 10.
    const auto n = static_cast<size_t>(std::min<uint64_t>(max, size_ - pos_));
    if (n == 0) return 0;
    const size_t got = source_.Read(dst, n);
    // This advances by what the source returned, which may be less than n.
    pos_ += got;
    return got;
}

void SourceStream::Write(const uint8_t*, size_t) {
    throw std::runtime_error("stream is read-only");
}

void SourceStream::Seek(uint64_t position) {
    if (position != pos_) throw std::runtime_error("stream is read front to back only");
}

size_t SinkStream::Read(uint8_t*, size_t) {
    throw std::runtime_error("stream is write-only");
}

void SinkStream::Write(const uint8_t* src, size_t n) {
    sink_.Write(src, n);
    size_ += n;
}

void SinkStream::Seek(uint64_t position) {
    if (position != size_) throw std::runtime_error("stream is written front to back only");
}

} // namespace fw::compress
