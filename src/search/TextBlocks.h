#pragma once
// Page text looked at 64 bytes at a time, for the phrase test: where the brackets are, the
// bytes that need a decision of their own, and the text between tags gathered with its
// ASCII letters folded. Runs with the widest instructions the processor has (chosen once).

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

// What ScanBlock made of a block.
struct Scan {
    Masks masks;       // of the whole block
    unsigned stop = 0; // bytes before the first special byte (or before the limit)
    // Whether those bytes were taken: every "<" among them opens a tag and every ">"
    // closes one, and no tag opens after text with multibyte characters. When taken:
    bool taken = false;
    bool inTag = false;    // inside a tag after them
    bool opened = false;   // a tag opened among them
    bool closed = false;   // a tag closed among them
    bool highText = false; // their text holds bytes of multibyte characters
    std::size_t count = 0; // bytes of text written (folded) from w
    std::size_t tail = 0;  // of them, those after the last ">"
};

// Scans the 64 bytes at p, of which the first `limit` count, starting inside a tag or not.
// When the bytes before the first special one can be taken whole, writes their text from
// w (up to 8 bytes more may be written past it).
using ScanFn = void (*)(const char* p, unsigned limit, bool decodeEntities, bool inTag, char* w,
                        Scan& scan);
namespace detail {
extern std::atomic<ScanFn> scan;
} // namespace detail
inline void ScanBlock(const char* p, unsigned limit, bool decodeEntities, bool inTag, char* w,
                      Scan& scan) {
    detail::scan.load(std::memory_order_relaxed)(p, limit, decodeEntities, inTag, w, scan);
}

// The 64 bytes at p with ASCII letters folded, to out.
void Fold(const char* p, char* out);

// Bits [from, to) (from < 64, to <= 64).
inline std::uint64_t Bits(unsigned from, unsigned to) {
    const std::uint64_t below = to >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1;
    return below & (~std::uint64_t(0) << from);
}

// For tests: `only` true keeps the scan to the instructions of any processor of the
// architecture, false gives the choice back. Returns whether there is a choice here.
bool UseBaselineOnly(bool only);

} // namespace fw::search::blocks
