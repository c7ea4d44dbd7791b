// The block scan with AVX2 (and the bit instructions that come with it), for processors
// that have them; TextBlocks.cpp chooses it at start.
#include "search/TextBlocks.h"

#include "core/Entities.h"

#if defined(__x86_64__)
#include <immintrin.h>

// Everything defined below is compiled for these instructions, the scan's body included.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt,pclmul"))),               \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt,pclmul")
#endif

#include "search/TextBlockScan.h"

namespace fw::search::blocks {

namespace {

// For each 8-bit mask, the shuffle that gathers the bytes of its set bits to the front.
struct GatherTable {
    alignas(16) std::uint64_t shuffle[256];
};

GatherTable MakeGatherTable() {
    GatherTable t;
    for (unsigned m = 0; m < 256; ++m) {
        std::uint64_t entry = ~std::uint64_t(0); // 0xFF gives a zero byte
        unsigned out = 0;
        for (unsigned k = 0; k < 8; ++k) {
            if (!(m >> k & 1)) continue;
            entry &= ~(std::uint64_t(0xFF) << (8 * out));
            entry |= std::uint64_t(k) << (8 * out);
            ++out;
        }
        t.shuffle[m] = entry;
    }
    return t;
}

const GatherTable kGatherTable = MakeGatherTable();

struct Avx2Ops {
    static void Classify(const char* p, bool decode, Masks& m) {
        const __m256i lt = _mm256_set1_epi8('<');
        const __m256i gt = _mm256_set1_epi8('>');
        const __m256i amp = _mm256_set1_epi8('&');
        const __m256i ampCounts = decode ? _mm256_set1_epi8(-1) : _mm256_setzero_si256();
        const __m256i two = _mm256_set1_epi8(kGtPlaceholder);
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        // 0, 1 and 2, and "&" when decoding.
        const __m256i specialA =
            _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(a, amp), ampCounts),
                            _mm256_cmpeq_epi8(_mm256_min_epu8(a, two), a));
        const __m256i specialB =
            _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(b, amp), ampCounts),
                            _mm256_cmpeq_epi8(_mm256_min_epu8(b, two), b));
        const auto bits = [](__m256i lo, __m256i hi) {
            return std::uint64_t(std::uint32_t(_mm256_movemask_epi8(lo))) |
                   std::uint64_t(std::uint32_t(_mm256_movemask_epi8(hi))) << 32;
        };
        m.lt = bits(_mm256_cmpeq_epi8(a, lt), _mm256_cmpeq_epi8(b, lt));
        m.gt = bits(_mm256_cmpeq_epi8(a, gt), _mm256_cmpeq_epi8(b, gt));
        m.special = bits(specialA, specialB);
        m.high = bits(a, b);
    }

    // The carry-less product with all ones: bit k is the parity of bits 0 to k.
    static std::uint64_t PrefixXor(std::uint64_t x) {
        const __m128i product = _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(x)),
                                                     _mm_set1_epi8(-1), 0);
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
    }

    // Eight bytes at a time: folded, then their kept bytes shuffled to the front.
    static void Gather(const char* p, std::uint64_t keep, std::uint64_t tailBits, char* w,
                       Scan& r) {
        const __m128i beforeA = _mm_set1_epi8('A' - 1);
        const __m128i afterZ = _mm_set1_epi8('Z' + 1);
        const __m128i caseBit = _mm_set1_epi8(0x20);
        char* const start = w;
        for (int q = 0; q < 8; ++q) {
            const unsigned m = unsigned(keep >> (8 * q)) & 0xFF;
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8 * q));
            // Signed comparisons: bytes of 0x80 and above are negative and never letters.
            const __m128i upper =
                _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
            const __m128i folded = _mm_add_epi8(v, _mm_and_si128(upper, caseBit));
            const __m128i shuffle =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kGatherTable.shuffle[m]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_shuffle_epi8(folded, shuffle));
            w += __builtin_popcount(m);
        }
        r.count = static_cast<std::size_t>(w - start);
        r.tail = static_cast<std::size_t>(__builtin_popcountll(keep & tailBits));
    }
};

} // namespace

namespace detail {
void ScanAvx2(const char* p, unsigned limit, bool decode, bool inTag, char* w, Scan& scan) {
    ScanWith<Avx2Ops>(p, limit, decode, inTag, w, scan);
}
} // namespace detail

} // namespace fw::search::blocks

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace fw::search::blocks::detail {
bool Avx2Present() {
    // May run before main (the scan is chosen while statics are made).
    __builtin_cpu_init();
    static const bool present = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                                __builtin_cpu_supports("bmi2") &&
                                __builtin_cpu_supports("popcnt") &&
                                __builtin_cpu_supports("pclmul");
    return present;
}
} // namespace fw::search::blocks::detail

#else // not x86-64

namespace fw::search::blocks::detail {
bool Avx2Present() {
    return false;
}
void ScanAvx2(const char*, unsigned, bool, bool, char*, Scan&) {}
} // namespace fw::search::blocks::detail

#endif
