#include "compress/Lh5DecodeTable.h"

#include "compress/Lh5Format.h"

#include <cstring>

namespace fw::compress::lh5 {

namespace {

// Code lengths in canonical order: by length, and by symbol within a length.
struct Canonical {
    uint16_t sorted[1024]; // the symbols that have codes
    int used = 0;
    uint32_t kraft = 0; // sum of 2^(16 - length): 2^16 for a complete code, 0 for none
};

// False for a length above 16 or more than 1024 symbols (entries hold 10-bit symbols).
bool SortCodes(const uint8_t* lengths, int n, Canonical& c) {
    if (n > 1024) return false;
    int count[kMaxCodeLength + 1] = {};
    for (int i = 0; i < n; ++i) {
        if (lengths[i] > kMaxCodeLength) return false;
        ++count[lengths[i]];
    }
    for (int len = 1; len <= kMaxCodeLength; ++len)
        c.kraft += uint32_t(count[len]) << (kMaxCodeLength - len);
    int next[kMaxCodeLength + 1];
    next[1] = 0;
    for (int len = 1; len < kMaxCodeLength; ++len)
        next[len + 1] = next[len] + count[len];
    for (int s = 0; s < n; ++s)
        if (lengths[s]) c.sorted[next[lengths[s]]++] = static_cast<uint16_t>(s);
    c.used = next[kMaxCodeLength];
    return true;
}

// The same from lengths that already list their codes and count them.
void SortCodes(const LiteralLengths& lengths, Canonical& c) {
    int next[kMaxCodeLength + 1];
    next[1] = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
        c.kraft += uint32_t(lengths.count[len]) << (kMaxCodeLength - len);
        if (len < kMaxCodeLength) next[len + 1] = next[len] + lengths.count[len];
    }
    for (int k = 0; k < lengths.numUsed; ++k) {
        const uint16_t s = lengths.used[k];
        c.sorted[next[lengths.length[s]]++] = s;
    }
    c.used = lengths.numUsed;
}

// Walks the codes of a complete code in canonical order. All long codes that share a
// primary prefix are consecutive, so each prefix opens its subtable once. `leaf(code, len,
// symbol)` stores a symbol's entries; `open(prefix, index)` makes the primary entry of
// subtable `index`. False when the subtables would not fit.
template <class Leaf, class Open>
bool WalkCodes(const Canonical& c, const uint8_t* lengths, int primaryBits, int maxSubtables,
               Leaf leaf, Open open) {
    uint32_t code = 0;
    int subtables = 0;
    int64_t openPrefix = -1;
    int len = 0;
    for (int k = 0; k < c.used; ++k) {
        const int s = c.sorted[k];
        code <<= lengths[s] - len; // the first code of a longer length
        len = lengths[s];
        if (len > primaryBits) {
            const uint32_t prefix = code >> (len - primaryBits);
            if (prefix != openPrefix) {
                if (subtables == maxSubtables) return false;
                open(prefix, subtables++);
                openPrefix = prefix;
            }
        }
        leaf(code, len, s);
        ++code;
    }
    return true;
}

// Stores `entry` for every index whose top bits are `code` (of `len` bits) in a table of
// `bits`-bit indices: a power of two of entries, 16 bytes at a step where there are that
// many.
template <class Entry>
[[gnu::always_inline]] inline void Spread(Entry* table, uint32_t code, int len, int bits,
                                          Entry entry) {
    Entry* const first = table + (code << (bits - len));
    const uint32_t n = 1u << (bits - len);
    constexpr uint32_t kStep = 16 / sizeof(Entry);
    if (n >= kStep) {
        Entry block[kStep];
        for (Entry& e : block)
            e = entry;
        for (uint32_t i = 0; i < n; i += kStep)
            std::memcpy(first + i, block, 16);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
        first[i] = entry;
}

// Builds a table of `Entry`: `make(symbol, len)` gives a symbol's entry,
// `subEntry(offset)` the primary entry of a subtable, `observe(code, len, symbol)` sees
// every code; a table built from no codes holds only `none`.
template <class Entry, class Make, class SubEntry, class Observe>
bool BuildTable(const Canonical& c, const uint8_t* lengths, int primaryBits, Entry* primary,
                Entry* sub, int maxSubtables, Entry none, Make make, SubEntry subEntry,
                Observe observe) {
    if (c.kraft == 0) {
        for (int i = 0; i < (1 << primaryBits); ++i)
            primary[i] = none;
        return true;
    }
    if (c.kraft != (1u << kMaxCodeLength)) return false;
    const int subBits = kMaxCodeLength - primaryBits;
    Entry* table = nullptr; // the open subtable
    return WalkCodes(
        c, lengths, primaryBits, maxSubtables,
        [&](uint32_t code, int len, int s) {
            const Entry entry = make(s, len);
            observe(code, len, s);
            if (len <= primaryBits) {
                Spread(primary, code, len, primaryBits, entry);
            } else {
                Spread(table, code & ((1u << (len - primaryBits)) - 1), len - primaryBits, subBits,
                       entry);
            }
        },
        [&](uint32_t prefix, int index) {
            primary[prefix] = subEntry(static_cast<uint32_t>(index << subBits));
            table = sub + (index << subBits);
        });
}

uint32_t LiteralEntry(unsigned symbol, unsigned len) {
    const uint32_t lengths = len | len << 24;
    if (symbol < 256) return LiteralTable::kLiteral | lengths | symbol << 8;
    return lengths | (symbol - (256 - kThreshold)) << 8;
}

uint32_t PositionEntry(unsigned j, unsigned len) {
    // Symbol j >= 2 stands for distances 2^(j-1) + 1 .. 2^j, told apart by j - 1 extra
    // bits; symbols 0 and 1 for the distances 1 and 2.
    const unsigned extra = j >= 2 ? j - 1 : 0;
    const unsigned base = j >= 2 ? (1u << (j - 1)) + 1 : j + 1;
    return (len + extra) | extra << 8 | base << 16;
}

// A match's entry that carries the position code after the match's code, when both fit
// in the primary bits.
uint32_t MatchWithPosition(uint32_t matchEntry, unsigned matchLen,
                           const PositionTable::Code& position) {
    const unsigned j = position.symbol;
    const unsigned extra = j >= 2 ? j - 1 : 0;
    return (matchEntry & ~31u) | LiteralTable::kWithPosition | (matchLen + position.len + extra) |
           extra << 17 | (j != 0 ? 1u : 0u) << 21;
}

// Spreads the match's entries with every position code that fits after it.
void SpreadMatch(uint32_t* primary, uint32_t code, unsigned len, uint32_t entry,
                 const PositionTable& positions) {
    constexpr unsigned kBits = LiteralTable::kPrimaryBits;
    for (int k = 0; k < positions.numShortCodes; ++k) {
        const PositionTable::Code& p = positions.shortCodes[k];
        if (len + p.len > kBits) break; // shortest first
        Spread(primary, code << p.len | p.code, int(len + p.len), int(kBits),
               MatchWithPosition(entry, len, p));
    }
}

} // namespace

bool BuildDecodeTable(const uint8_t* lengths, int n, int primaryBits, uint16_t* primary,
                      uint16_t* sub, int maxSubtables) {
    Canonical c;
    if (!SortCodes(lengths, n, c)) return false;
    return BuildTable<uint16_t>(
        c, lengths, primaryBits, primary, sub, maxSubtables, kNoSymbol,
        [](int s, int len) { return static_cast<uint16_t>(s | (len << 10)); },
        [](uint32_t offset) { return static_cast<uint16_t>(kSubtableFlag | offset); },
        [](uint32_t, int, int) {});
}

bool LiteralTable::Build(const LiteralLengths& lengths, const PositionTable& positions) {
    // Literals whose codes leave room in the primary bits for another one, shortest
    // first (canonical order); the same for matches and position codes.
    struct Short {
        uint32_t code;
        uint32_t len;
        uint32_t symbol;
    } shorts[256], matches[256];
    int numShort = 0, numMatches = 0;
    Canonical c;
    SortCodes(lengths, c);
    if (!BuildTable<uint32_t>(
            c, lengths.length, kPrimaryBits, primary, sub, kMaxSubtables, kNone,
            [](int s, int len) { return LiteralEntry(unsigned(s), unsigned(len)); },
            [](uint32_t offset) { return kSub | offset << 8; },
            [&](uint32_t code, int len, int s) {
                if (len >= kPrimaryBits) return;
                if (s < 256)
                    shorts[numShort++] = {code, uint32_t(len), uint32_t(s)};
                else
                    matches[numMatches++] = {code, uint32_t(len), uint32_t(s)};
            }))
        return false;
    // Pairs: where the bits after a literal's code begin with the whole code of another
    // literal, the entry gives both.
    for (int a = 0; a < numShort; ++a) {
        const Short& first = shorts[a];
        const uint32_t base = kLiteral | kPair | first.symbol << 8 | first.len << 24;
        for (int b = 0; b < numShort && first.len + shorts[b].len <= kPrimaryBits; ++b) {
            const Short& second = shorts[b];
            const uint32_t len = first.len + second.len;
            Spread(primary, first.code << second.len | second.code, int(len), kPrimaryBits,
                   base | len | second.symbol << 16);
        }
    }
    for (int m = 0; m < numMatches; ++m) {
        const Short& match = matches[m];
        SpreadMatch(primary, match.code, match.len, LiteralEntry(match.symbol, match.len),
                    positions);
    }
    return true;
}

void LiteralTable::Fill(unsigned symbol, const PositionTable& positions) {
    const uint32_t entry = LiteralEntry(symbol, 0);
    for (auto& e : primary)
        e = entry;
    if (symbol >= 256) SpreadMatch(primary, 0, 0, entry, positions);
}

bool PositionTable::Build(const uint8_t* lengths) {
    numShortCodes = 0;
    Canonical c;
    if (!SortCodes(lengths, kNumP, c)) return false;
    return BuildTable<uint32_t>(
        c, lengths, kPrimaryBits, primary, sub, kMaxSubtables, kNone,
        [](int s, int len) { return PositionEntry(unsigned(s), unsigned(len)); },
        [](uint32_t offset) { return kSub | offset << 16; },
        [this](uint32_t code, int len, int s) {
            if (len < LiteralTable::kPrimaryBits)
                shortCodes[numShortCodes++] = {uint16_t(code), uint8_t(len), uint8_t(s)};
        });
}

void PositionTable::Fill(unsigned symbol) {
    const uint32_t entry = PositionEntry(symbol, 0);
    for (auto& e : primary)
        e = entry;
    shortCodes[0] = {0, 0, uint8_t(symbol)};
    numShortCodes = 1;
}

} // namespace fw::compress::lh5
