#include "search/TextBlocks.h"

#include "core/Entities.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fw::search::blocks {

namespace {

inline char FoldAscii(unsigned char c) {
    return static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
}

#if !defined(__x86_64__)
// Any processor: one byte at a time.
void ClassifyBytes(const char* p, bool decode, Masks& m) {
    m = {};
    for (unsigned k = 0; k < kBlock; ++k) {
        const auto c = static_cast<unsigned char>(p[k]);
        const std::uint64_t bit = std::uint64_t(1) << k;
        if (c == '<') m.lt |= bit;
        if (c == '>') m.gt |= bit;
        if (c <= kGtPlaceholder || (decode && c == '&')) m.special |= bit;
        if (c >= 0x80) m.high |= bit;
    }
}
#endif

Gathered GatherBytes(const char* p, std::uint64_t keep, std::uint64_t tailBits, char* w) {
    Gathered g;
    for (; keep; keep &= keep - 1) {
        const unsigned k = unsigned(__builtin_ctzll(keep));
        *w++ = FoldAscii(static_cast<unsigned char>(p[k]));
        ++g.count;
        g.tail += (tailBits >> k) & 1;
    }
    return g;
}

#if defined(__x86_64__)
// SSE2 is part of every x86-64 processor.
void ClassifySse2(const char* p, bool decode, Masks& m) {
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i ampCounts = decode ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    const __m128i two = _mm_set1_epi8(kGtPlaceholder);
    m = {};
    for (int q = 0; q < 4; ++q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, two), v); // 0, 1 and 2
        const __m128i special = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, amp), ampCounts), low);
        const int shift = 16 * q;
        m.lt |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt)))) << shift;
        m.gt |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, gt)))) << shift;
        m.special |= std::uint64_t(unsigned(_mm_movemask_epi8(special))) << shift;
        m.high |= std::uint64_t(unsigned(_mm_movemask_epi8(v))) << shift;
    }
}

[[gnu::target("avx2")]] void ClassifyAvx2(const char* p, bool decode, Masks& m) {
    const __m256i lt = _mm256_set1_epi8('<');
    const __m256i gt = _mm256_set1_epi8('>');
    const __m256i amp = _mm256_set1_epi8('&');
    const __m256i ampCounts = decode ? _mm256_set1_epi8(-1) : _mm256_setzero_si256();
    const __m256i two = _mm256_set1_epi8(kGtPlaceholder);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    // 0, 1 and 2, and "&" when decoding.
    const __m256i specialA = _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(a, amp), ampCounts),
                                             _mm256_cmpeq_epi8(_mm256_min_epu8(a, two), a));
    const __m256i specialB = _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(b, amp), ampCounts),
                                             _mm256_cmpeq_epi8(_mm256_min_epu8(b, two), b));
    m.lt = std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lt)))) |
           std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lt)))) << 32;
    m.gt = std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, gt)))) |
           std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, gt)))) << 32;
    m.special = std::uint64_t(std::uint32_t(_mm256_movemask_epi8(specialA))) |
                std::uint64_t(std::uint32_t(_mm256_movemask_epi8(specialB))) << 32;
    m.high = std::uint64_t(std::uint32_t(_mm256_movemask_epi8(a))) |
             std::uint64_t(std::uint32_t(_mm256_movemask_epi8(b))) << 32;
}

// For each 8-bit mask, the shuffle that gathers the bytes of its set bits to the front.
struct GatherTable {
    alignas(16) std::uint64_t shuffle[256];
    GatherTable() {
        for (unsigned m = 0; m < 256; ++m) {
            std::uint64_t entry = ~std::uint64_t(0); // 0xFF gives a zero byte
            unsigned out = 0;
            for (unsigned k = 0; k < 8; ++k) {
                if (!(m >> k & 1)) continue;
                entry &= ~(std::uint64_t(0xFF) << (8 * out));
                entry |= std::uint64_t(k) << (8 * out);
                ++out;
            }
            shuffle[m] = entry;
        }
    }
};
const GatherTable kGatherTable;

// Eight bytes at a time: folded, then their kept bytes shuffled to the front.
[[gnu::target("avx2,popcnt")]] Gathered GatherShuffled(const char* p, std::uint64_t keep,
                                                       std::uint64_t tailBits, char* w) {
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    char* const start = w;
    for (int q = 0; q < 8; ++q) {
        const unsigned m = unsigned(keep >> (8 * q)) & 0xFF;
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8 * q));
        // Signed comparisons: bytes of 0x80 and above are negative and never letters.
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        const __m128i folded = _mm_add_epi8(v, _mm_and_si128(upper, caseBit));
        const __m128i shuffle =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kGatherTable.shuffle[m]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_shuffle_epi8(folded, shuffle));
        w += __builtin_popcount(m);
    }
    return {static_cast<std::size_t>(w - start),
            static_cast<std::size_t>(__builtin_popcountll(keep & tailBits))};
}

bool WideInstructions() {
    static const bool present = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return present;
}
#else
bool WideInstructions() {
    return false;
}
#endif

ClassifyFn BestClassify() {
#if defined(__x86_64__)
    return WideInstructions() ? ClassifyAvx2 : ClassifySse2;
#else
    return ClassifyBytes;
#endif
}

GatherFn BestGather() {
#if defined(__x86_64__)
    if (WideInstructions()) return GatherShuffled;
#endif
    return GatherBytes;
}

} // namespace

namespace detail {
std::atomic<ClassifyFn> classify{BestClassify()};
std::atomic<GatherFn> gather{BestGather()};
} // namespace detail

void Fold(const char* p, char* out) {
    for (unsigned k = 0; k < kBlock; ++k)
        out[k] = FoldAscii(static_cast<unsigned char>(p[k]));
}

void UseBaselineOnly(bool only) {
#if defined(__x86_64__)
    detail::classify.store(only ? ClassifySse2 : BestClassify(), std::memory_order_relaxed);
#else
    detail::classify.store(only ? ClassifyBytes : BestClassify(), std::memory_order_relaxed);
#endif
    detail::gather.store(only ? GatherBytes : BestGather(), std::memory_order_relaxed);
}

} // namespace fw::search::blocks
