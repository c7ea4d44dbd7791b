#include "compress/Lh5DecodeTable.h"

#include "compress/Lh5Format.h"

namespace fw::compress::lh5 {

bool BuildDecodeTable(const uint8_t* lengths, int n, int primaryBits, uint16_t* primary,
                      uint16_t* sub, int maxSubtables) {
    const int subBits = kMaxCodeLength - primaryBits;
    if (n > 1024) return false; // entries hold 10-bit symbols
    int count[kMaxCodeLength + 1] = {};
    for (int i = 0; i < n; ++i) {
        if (lengths[i] > kMaxCodeLength) return false;
        ++count[lengths[i]];
    }
    uint32_t kraft = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
        kraft += uint32_t(count[len]) << (kMaxCodeLength - len);
    }
    if (kraft == 0) {
        for (int i = 0; i < (1 << primaryBits); ++i)
            primary[i] = kNoSymbol;
        return true;
    }
    if (kraft != (1u << kMaxCodeLength)) return false;

    // Canonical codes: by length, and by symbol within a length (a counting sort puts the
    // symbols in that order). All long codes that share a primary prefix are consecutive,
    // so each prefix opens its subtable once.
    uint16_t sorted[1024];
    int next[kMaxCodeLength + 1];
    next[1] = 0;
    for (int len = 1; len < kMaxCodeLength; ++len)
        next[len + 1] = next[len] + count[len];
    for (int s = 0; s < n; ++s)
        if (lengths[s]) sorted[next[lengths[s]]++] = static_cast<uint16_t>(s);
    const int used = next[kMaxCodeLength];

    uint32_t code = 0;
    int subtables = 0;
    int64_t openPrefix = -1;
    int len = 0;
    for (int k = 0; k < used; ++k) {
        const int s = sorted[k];
        code <<= lengths[s] - len; // the first code of a longer length
        len = lengths[s];
        const auto entry = static_cast<uint16_t>(s | (len << 10));
        if (len <= primaryBits) {
            const uint32_t first = code << (primaryBits - len);
            const uint32_t last = (code + 1) << (primaryBits - len);
            for (uint32_t i = first; i < last; ++i)
                primary[i] = entry;
        } else {
            const uint32_t prefix = code >> (len - primaryBits);
            if (prefix != openPrefix) {
                if (subtables == maxSubtables) return false;
                primary[prefix] = static_cast<uint16_t>(kSubtableFlag | (subtables << subBits));
                ++subtables;
                openPrefix = prefix;
            }
            uint16_t* table = sub + (primary[prefix] & 0x7FFF);
            const uint32_t low = code & ((1u << (len - primaryBits)) - 1);
            const uint32_t first = low << (kMaxCodeLength - len);
            const uint32_t last = (low + 1) << (kMaxCodeLength - len);
            for (uint32_t i = first; i < last; ++i)
                table[i] = entry;
        }
        ++code;
    }
    return true;
}

} // namespace fw::compress::lh5
