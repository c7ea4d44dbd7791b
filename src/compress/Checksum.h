#pragma once
// The byte-sum checksum of stored items and the percentage rule of progress reports.

#include <cstddef>
#include <cstdint>

namespace fw::compress {

// Adds every byte, taken as 0..255, to `sum` modulo 2^32.
inline uint32_t AddByteSum(uint32_t sum, const uint8_t* data, size_t n) {
    // Partial sums of 4096 bytes cannot overflow 32 bits; the compiler vectorises this loop.
    while (n) {
        size_t chunk = n < 4096 ? n : 4096;
        uint32_t part = 0;
        for (size_t i = 0; i < chunk; ++i)
            part += data[i];
        sum += part;
        data += chunk;
        n -= chunk;
    }
    return sum;
}

// a × 100 div b for b up to 100000, else a div (b div 100); 0 when b is 0.
inline int32_t Percent(int64_t a, int64_t b) {
    if (b <= 0) return 0;
    if (b <= 100000) return static_cast<int32_t>(a * 100 / b);
    return static_cast<int32_t>(a / (b / 100));
}

} // namespace fw::compress
