#pragma once
// Bit output of the lh5 compressor: most significant bit first, gathered in a 64-bit
// word and handed to the sink in blocks of 1 KB.

#include <cstddef>
#include <cstdint>

#include "compress/CoderIO.h"

namespace fw::compress::lh5 {

class BitWriter {
public:
    explicit BitWriter(ByteSink& sink) : sink_(sink) {}

    // Appends the low `n` bits of `x` (n at most 16; higher bits of x must be zero).
    void Put(int n, uint32_t x) {
        acc_ = (acc_ << n) | x;
        count_ += n;
        if (count_ >= 32) Spill();
    }

    // Writes out every whole byte; a last partial byte is dropped (callers pad first).
    void Finish();

private:
    static constexpr size_t kBufferSize = 1024;

    void Spill() {
        count_ -= 32;
        uint32_t w = static_cast<uint32_t>(acc_ >> count_);
        buf_[len_] = static_cast<uint8_t>(w >> 24);
        buf_[len_ + 1] = static_cast<uint8_t>(w >> 16);
        buf_[len_ + 2] = static_cast<uint8_t>(w >> 8);
        buf_[len_ + 3] = static_cast<uint8_t>(w);
        len_ += 4;
        if (len_ >= kBufferSize) Flush();
    }
    void Flush();

    ByteSink& sink_;
    uint64_t acc_ = 0; // pending bits in the low `count_` bits
    int count_ = 0;
    size_t len_ = 0;
    uint8_t buf_[kBufferSize];
};

} // namespace fw::compress::lh5
