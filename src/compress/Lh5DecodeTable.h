#pragma once
// Lookup tables for decoding the canonical Huffman codes of an lh5 block. The next
// `PrimaryBits` bits of the stream index the primary table; codes longer than that lead
// to a subtable indexed by the following bits, up to 16 in all, so one or two lookups
// decode any symbol.
//
// DecodeTable (16-bit entries: symbol and code length) serves the code-length code. The
// literal/length and position codes have tables of their own whose 32-bit entries carry
// what the decoding loop needs next: two literals at once where both codes fit in the
// primary bits, the match length, the distance's base and its count of extra bits.

#include <bit>
#include <cstdint>
#include <cstring>

#include "compress/Lh5Format.h"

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

// Fields shared by the 32-bit entries of both codes. The low five bits are the bits a
// fast decoder takes for the entry (bit 5 stays clear, so a shift by the whole entry
// takes them); a table built from no codes holds only "no symbol" entries, and an entry
// that leads to a subtable says so and holds the subtable's offset.
inline constexpr unsigned EntryTake(uint32_t e) {
    return e & 31u;
}
// The bits an entry takes, from the top of `window` as it was before they were taken,
// moved to the bottom (the extra bits of a distance are the last of them).
inline uint32_t TakenBits(uint32_t e, uint64_t window) {
    return static_cast<uint32_t>(std::rotl(window, static_cast<int>(EntryTake(e))));
}
// The index in a subtable of `subBits`-bit indices at `offset`, from the top 16 bits of
// `window`.
inline uint32_t SubIndex(uint32_t offset, uint64_t window, int subBits) {
    return offset + static_cast<uint32_t>((window >> (64 - 16)) & ((1u << subBits) - 1));
}

struct PositionTable;

// The arrays of a table of 32-bit entries: `PrimaryBits` bits index the primary table,
// the rest of 16 a subtable; a complete code leaves room for at most half its symbols'
// subtables.
template <int NumSymbols, int PrimaryBits> struct Table32 {
    static constexpr int kPrimaryBits = PrimaryBits;
    static constexpr int kSubBits = 16 - PrimaryBits;
    static constexpr int kMaxSubtables = NumSymbols / 2;

    uint32_t primary[1 << kPrimaryBits];
    uint32_t sub[kMaxSubtables << kSubBits];
};

// The literal/length code lengths of a block as they are read: each symbol's length, the
// symbols that have a code (in symbol order) and the number of codes of each length, so
// that building the table needs no pass over all 510 symbols.
struct LiteralLengths {
    uint8_t length[kNumC];
    uint16_t used[kNumC];
    int numUsed = 0;
    uint16_t count[kMaxCodeLength + 1] = {};

    void Clear() {
        std::memset(length, 0, sizeof length);
        std::memset(count, 0, sizeof count);
        numUsed = 0;
    }
    // `len` 1..16, each symbol at most once.
    void Add(int symbol, int len) {
        length[symbol] = static_cast<uint8_t>(len);
        used[numUsed++] = static_cast<uint16_t>(symbol);
        ++count[len];
    }
};

// Literal/length entries:
//   bits 0..4   bits taken: the code, both codes of a pair, or a match's code with the
//               position code and the extra bits after it
//   bit 6       a match with its position: bits 17..20 the count of extra bits, bit 21
//               set unless the distance is 1 (see Distance)
//   bit 7       a pair: two literals
//   bits 8..23  the literal (a pair's second one in 16..23), the match length (8..16), or
//               the subtable's offset
//   bits 24..28 the length of the first code alone
//   bit 29      no symbol; bit 30 subtable; bit 31 literal
struct LiteralTable : Table32<kNumC, 12> {
    static constexpr uint32_t kWithPosition = 1u << 6;
    static constexpr uint32_t kPair = 1u << 7;
    static constexpr uint32_t kNone = 1u << 29;
    static constexpr uint32_t kSub = 1u << 30;
    static constexpr uint32_t kLiteral = 1u << 31;
    static constexpr uint32_t kSlow = kNone | kSub; // not decoded by one lookup

    static bool IsLiteral(uint32_t e) { return static_cast<int32_t>(e) < 0; }
    // All ones for a literal entry, else zero.
    static uint32_t LiteralMask(uint32_t e) {
        return static_cast<uint32_t>(static_cast<int32_t>(e) >> 31);
    }
    // The symbols an entry stands for: 2 for a pair, else 1.
    static unsigned Count(uint32_t e) { return 1 + ((e >> 7) & 1); }
    static unsigned FirstLength(uint32_t e) { return (e >> 24) & 31; }
    static unsigned MatchLength(uint32_t e) { return (e >> 8) & 0x1FF; }
    // The entry under a subtable entry.
    uint32_t Sub(uint32_t e, uint64_t window) const {
        return sub[SubIndex((e >> 8) & 0xFFFF, window, kSubBits)];
    }
    // The distance of a match with its position, from the top bits of `window` as they
    // were before the entry's bits were taken.
    static unsigned Distance(uint32_t e, uint64_t window) {
        const unsigned extra = (e >> 17) & 15;
        return (((e >> 21) & 1) << extra) + (TakenBits(e, window) & ((1u << extra) - 1)) + 1;
    }

    // Symbols 0..509 (a byte, or 256 + k a match of length k + 3); false unless the
    // lengths form a complete prefix code. No codes at all give "no symbol" entries.
    // `positions` is the block's position table, already built.
    bool Build(const LiteralLengths& lengths, const PositionTable& positions);
    // Every lookup yields `symbol` (below 510), whose code takes no bits.
    void Fill(unsigned symbol, const PositionTable& positions);
};

// Position entries:
//   bits 0..4   bits taken: the code and the extra bits after it
//   bit 6       no symbol; bit 7 subtable
//   bits 8..11  the count of extra bits
//   bits 16..28 the distance less its extra bits, or the subtable's offset
struct PositionTable : Table32<kNumP, 10> {
    static constexpr uint32_t kNone = 1u << 6;
    static constexpr uint32_t kSub = 1u << 7;
    static constexpr uint32_t kSlow = kNone | kSub;

    uint32_t Sub(uint32_t e, uint64_t window) const {
        return sub[SubIndex(e >> 16, window, kSubBits)];
    }
    // The distance of an entry decoded from the top bits of `window`, which hold the code
    // and its extra bits.
    static unsigned Distance(uint32_t e, uint64_t window) {
        return (e >> 16) + (TakenBits(e, window) & ((1u << ((e >> 8) & 15)) - 1));
    }

    // The codes of at most 11 bits, which fit in the literal/length table's primary bits
    // after a match's code.
    struct Code {
        uint16_t code;
        uint8_t len;
        uint8_t symbol;
    } shortCodes[14];
    int numShortCodes = 0;

    // Symbols 0..13 (the bit length of the distance less one), as LiteralTable::Build.
    bool Build(const uint8_t* lengths);
    void Fill(unsigned symbol);
};

} // namespace fw::compress::lh5
