#pragma once
// The byte-sum checksum of stored items.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw::compress {

// Adds every byte, taken as 0..255, to `sum` modulo 2^32.
inline uint32_t AddByteSum(uint32_t sum, const uint8_t* data, size_t n) {
#if defined(__SSE2__)
    // Sums of absolute differences against zero add 8 bytes into each 64-bit lane.
    __m128i acc = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (; n >= 16; data += 16, n -= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        acc = _mm_add_epi64(acc, _mm_sad_epu8(v, zero));
    }
    uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), acc);
    sum += static_cast<uint32_t>(lanes[0] + lanes[1]);
#else
    // Eight bytes at a time: the bytes at even and at odd places go into four 16-bit
    // lanes, which 128 words (at most 510 each) cannot overflow.
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
    while (n >= 8) {
        size_t words = n / 8 < 128 ? n / 8 : 128;
        uint64_t acc = 0;
        for (size_t i = 0; i < words; ++i, data += 8) {
            uint64_t w;
            std::memcpy(&w, data, 8);
            acc += (w & kLow) + ((w >> 8) & kLow);
        }
        n -= words * 8;
        acc = (acc & 0x0000FFFF0000FFFFull) + ((acc >> 16) & 0x0000FFFF0000FFFFull);
        sum += static_cast<uint32_t>((acc & 0xFFFFFFFFull) + (acc >> 32));
    }
#endif
    for (size_t i = 0; i < n; ++i)
        sum += data[i];
    return sum;
}

#if defined(__x86_64__)
#include <immintrin.h>

// AddByteSum 32 bytes at a step, for processors with AVX2.
[[gnu::target("avx2")]] inline uint32_t AddByteSumAvx2(uint32_t sum, const uint8_t* data,
                                                       size_t n) {
    __m256i acc0 = _mm256_setzero_si256(), acc1 = _mm256_setzero_si256();
    const __m256i zero = _mm256_setzero_si256();
    for (; n >= 64; data += 64, n -= 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
        acc0 = _mm256_add_epi64(acc0, _mm256_sad_epu8(a, zero));
        acc1 = _mm256_add_epi64(acc1, _mm256_sad_epu8(b, zero));
    }
    uint64_t lanes[4];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi64(acc0, acc1));
    sum += static_cast<uint32_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
    return AddByteSum(sum, data, n);
}
#endif

// AddByteSum with the widest steps the processor has: for whole files in memory.
inline uint32_t AddByteSumFast(uint32_t sum, const uint8_t* data, size_t n) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return AddByteSumAvx2(sum, data, n);
#endif
    return AddByteSum(sum, data, n);
}

} // namespace fw::compress
