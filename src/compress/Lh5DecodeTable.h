#pragma once
// Lookup tables for decoding the canonical Huffman codes of an lh5 block. The next
// `PrimaryBits` bits of the stream index the primary table; codes longer than that lead
// to a subtable indexed by the following bits, up to 16 in all. Every entry gives the
// symbol and the length of its code, so one or two lookups decode any symbol.

#include <cstdint>

namespace fw::compress::lh5 {

// Entry layout: symbol in bits 0..9, code length in bits 10..14. With bit 15 set the
// low 15 bits are instead the offset of a subtable.
inline constexpr uint16_t kSubtableFlag = 0x8000;
inline constexpr uint16_t kNoSymbol = 1023; // marks a table built from no codes at all

inline constexpr unsigned EntrySymbol(uint16_t e) {
    return e & 1023u;
}
inline constexpr unsigned EntryLength(uint16_t e) {
    return (e >> 10) & 31u;
}

// The builder behind DecodeTable::Build.
bool BuildDecodeTable(const uint8_t* lengths, int n, int primaryBits, uint16_t* primary,
                      uint16_t* sub, int maxSubtables);

template <int NumSymbols, int PrimaryBits> struct DecodeTable {
    static constexpr int kSubBits = 16 - PrimaryBits;
    // A complete code gives each subtable at least two codes longer than PrimaryBits.
    static constexpr int kMaxSubtables = NumSymbols / 2;

    uint16_t primary[1 << PrimaryBits];
    uint16_t sub[kMaxSubtables << kSubBits];

    // Decodes from the top bits of `window` (at least 16 valid bits). Returns the entry;
    // its length may be 0 for a table holding a single symbol.
    uint16_t Lookup(uint64_t window) const {
        uint16_t e = primary[window >> (64 - PrimaryBits)];
        if (e & kSubtableFlag) {
            e = sub[(e & 0x7FFFu) + ((window >> (64 - 16)) & ((1u << kSubBits) - 1))];
        }
        return e;
    }

    // Every lookup yields `symbol` and consumes no bits.
    void Fill(unsigned symbol) {
        for (auto& e : primary)
            e = static_cast<uint16_t>(symbol);
    }

    // Builds the table from code lengths (0 = unused, at most 16). Returns false unless
    // the lengths form a complete prefix code; lengths that are all zero give a table
    // on which every lookup yields kNoSymbol.
    bool Build(const uint8_t* lengths) {
        return BuildDecodeTable(lengths, NumSymbols, PrimaryBits, primary, sub, kMaxSubtables);
    }
};

} // namespace fw::compress::lh5
