/*
 * Supplies the block scan that runs on any processor of the architecture, and picks once, while
 * statics are constructed, between it and the AVX2 scan. BaselineOps gives ScanWith its three
 * operations: Classify builds a block's four bit masks, PrefixXor turns the bracket bits into
 * in-tag parity, and Gather writes the kept text bytes folded. ScanBlock loads the chosen function
 * from detail::scan on each call, and UseBaselineOnly can swap it.
 */
#include "search/TextBlocks.h"

#include "core/Entities.h"
#include "search/TextBlockScan.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace fw::search::blocks {

namespace detail {
// In TextBlocksAvx2.cpp: the scan with AVX2 and its companions, where they run.
bool Avx2Present();
void ScanAvx2(const char* p, unsigned limit, bool decode, bool inTag, char* w, Scan& scan);
} // namespace detail

namespace {

// Only "A" to "Z" change, each by 32 to its lower-case letter; bytes of 0x80 and above pass
// unchanged.
inline char FoldAscii(unsigned char c) {
    return static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
}

// The instructions of any processor of the architecture.
struct BaselineOps {
    static void Classify(const char* p, bool decode, Masks& m) {
#if defined(__x86_64__)
        // SSE2 is part of every x86-64 processor.
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i gt = _mm_set1_epi8('>');
        const __m128i amp = _mm_set1_epi8('&');
        // All ones when decoding, else zeros; ANDed with the "&" comparison, so "&" is special
        // only when decoding.
        const __m128i ampCounts = decode ? _mm_set1_epi8(-1) : _mm_setzero_si128();
        const __m128i two = _mm_set1_epi8(kGtPlaceholder);
        m = {};
        for (int q = 0; q < 4; ++q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
            // SSE2 has no unsigned byte comparison: min(v, kGtPlaceholder) equals v exactly when v
            // is at or below kGtPlaceholder.
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, two), v); // 0, 1 and 2
            const __m128i special =
                _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, amp), ampCounts), low);
            const int shift = 16 * q;
            m.lt |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt)))) << shift;
            m.gt |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, gt)))) << shift;
            m.special |= std::uint64_t(unsigned(_mm_movemask_epi8(special))) << shift;
            m.high |= std::uint64_t(unsigned(_mm_movemask_epi8(v))) << shift;
        }
#else
        m = {};
        for (unsigned k = 0; k < kBlock; ++k) {
            const auto c = static_cast<unsigned char>(p[k]);
            const std::uint64_t bit = std::uint64_t(1) << k;
            if (c == '<') m.lt |= bit;
            if (c == '>') m.gt |= bit;
            if (c <= kGtPlaceholder || (decode && c == '&')) m.special |= bit;
            if (c >= 0x80) m.high |= bit;
        }
#endif
    }

    // Each step doubles the span folded in, so after six steps bit k is the XOR of bits 0 to k:
    // 0b1001 gives 0b0111.
    static std::uint64_t PrefixXor(std::uint64_t x) {
        x ^= x << 1;
        x ^= x << 2;
        x ^= x << 4;
        x ^= x << 8;
        x ^= x << 16;
        x ^= x << 32;
        return x;
    }

    static void Gather(const char* p, std::uint64_t keep, std::uint64_t tailBits, char* w,
                       Scan& r) {
        // Clearing the lowest set bit each round visits kept bytes in ascending order; ScanWith
        // zeroed count and tail before the call.
        for (; keep; keep &= keep - 1) {
            const unsigned k = unsigned(__builtin_ctzll(keep));
            *w++ = FoldAscii(static_cast<unsigned char>(p[k]));
            ++r.count;
            r.tail += (tailBits >> k) & 1;
        }
    }
};

void ScanBaseline(const char* p, unsigned limit, bool decode, bool inTag, char* w, Scan& scan) {
    ScanWith<BaselineOps>(p, limit, decode, inTag, w, scan);
}

ScanFn BestScan() {
    return detail::Avx2Present() ? detail::ScanAvx2 : ScanBaseline;
}

} // namespace

namespace detail {
std::atomic<ScanFn> scan{BestScan()};
} // namespace detail

void Fold(const char* p, char* out) {
    for (unsigned k = 0; k < kBlock; ++k)
        out[k] = FoldAscii(static_cast<unsigned char>(p[k]));
}

// The result says whether AVX2 is present, not which scan is in use now.
bool UseBaselineOnly(bool only) {
    detail::scan.store(only ? ScanBaseline : BestScan(), std::memory_order_relaxed);
    return detail::Avx2Present();
}

} // namespace fw::search::blocks
