#pragma once
// The body of ScanBlock, compiled once for each instruction set: included by
// TextBlocks.cpp (any processor) and TextBlocksAvx2.cpp (under a target pragma), each
// with its own operations; internal to those files (an unnamed namespace, so that the
// two compilations never stand in for each other).

#include "search/TextBlocks.h"

namespace fw::search::blocks {
namespace {

// Ops supplies Classify(p, decode, Masks&), PrefixXor(x) (bit k: parity of bits 0 to k)
// and Gather(p, keep, tailBits, w, Scan&) (sets count and tail).
template <class Ops>
[[gnu::always_inline]] inline void ScanWith(const char* p, unsigned limit, bool decode, bool inTag,
                                            char* w, Scan& r) {
    Ops::Classify(p, decode, r.masks);
    const Masks& m = r.masks;
    const std::uint64_t special = m.special & Bits(0, limit);
    r.stop = special ? unsigned(__builtin_ctzll(special)) : limit;
    r.taken = false;
    if (r.stop == 0) return;
    // When the brackets alternate, the parity of those seen tells tags from text.
    const std::uint64_t range = Bits(0, r.stop);
    const std::uint64_t lt = m.lt & range;
    const std::uint64_t gt = m.gt & range;
    std::uint64_t parity = Ops::PrefixXor(lt | gt);
    if (inTag) parity = ~parity;
    const std::uint64_t text = ~(parity | gt) & range;
    const bool highText = (text & m.high) != 0;
    if ((lt & ~parity) != 0 || (gt & parity) != 0 || (highText && lt != 0)) return;
    r.count = r.tail = 0;
    if (text) {
        // The text after the last ">" begins a segment of its own.
        const std::uint64_t afterLastTag = gt ? ~Bits(0, 64u - unsigned(__builtin_clzll(gt))) : 0;
        Ops::Gather(p, text, afterLastTag, w, r);
    }
    r.taken = true;
    r.inTag = (parity >> (r.stop - 1)) & 1;
    r.opened = lt != 0;
    r.closed = gt != 0;
    r.highText = highText;
}

} // namespace
} // namespace fw::search::blocks
