#pragma once
// Page text looked at 64 bytes at a time, for the phrase test: where the brackets are, the
// bytes that need a decision of their own, and the text between tags gathered with its
// ASCII letters folded. Each operation runs with the widest instructions the processor
// has (chosen once at start).

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace fw::search::blocks {

inline constexpr std::size_t kBlock = 64;

// One bit per byte of a block, bit k for byte k.
struct Masks {
    std::uint64_t lt = 0;      // "<"
    std::uint64_t gt = 0;      // ">"
    std::uint64_t special = 0; // zero bytes, the two stand-ins and, when decoding, "&"
    std::uint64_t high = 0;    // bytes of multibyte characters (0x80 and above)
};

using ClassifyFn = void (*)(const char* p, bool decodeEntities, Masks& masks);
struct Gathered {
    std::size_t count = 0;
    std::size_t tail = 0;
};
using GatherFn = Gathered (*)(const char* p, std::uint64_t keep, std::uint64_t tailBits, char* w);
namespace detail {
extern std::atomic<ClassifyFn> classify;
extern std::atomic<GatherFn> gather;
} // namespace detail

// The masks of the 64 bytes at p.
inline void Classify(const char* p, bool decodeEntities, Masks& masks) {
    detail::classify.load(std::memory_order_relaxed)(p, decodeEntities, masks);
}

// The 64 bytes at p with ASCII letters folded, to out.
void Fold(const char* p, char* out);

// The bytes at p whose bits are set in `keep`, ASCII letters folded, written in order
// from w; `count` is how many, `tail` how many of them have their bits in `tailBits` too.
// May write up to 8 bytes past them.
inline Gathered Gather(const char* p, std::uint64_t keep, std::uint64_t tailBits, char* w) {
    return detail::gather.load(std::memory_order_relaxed)(p, keep, tailBits, w);
}

// Bits [from, to) (from < 64, to <= 64).
inline std::uint64_t Bits(unsigned from, unsigned to) {
    const std::uint64_t below = to >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1;
    return below & (~std::uint64_t(0) << from);
}

// Bit k of the result: the parity of bits 0 to k of x.
inline std::uint64_t PrefixXor(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// For tests: `only` true keeps every operation to the instructions of any processor of
// the architecture, false gives the choice back.
void UseBaselineOnly(bool only);

} // namespace fw::search::blocks
