#include "core/CaseFold.h"

#include "core/CaseFoldTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace fw {

namespace {

// Folded code points of U+0000 to U+07FF (one- and two-byte UTF-8), looked up directly.
struct ShortTable {
    std::array<std::uint16_t, 0x800> map{};
    ShortTable() {
        for (std::uint32_t c = 0; c < map.size(); ++c)
            map[c] = static_cast<std::uint16_t>(c);
        for (std::uint32_t c = 'A'; c <= 'Z'; ++c)
            map[c] = static_cast<std::uint16_t>(c + 32);
        for (std::size_t i = 0; i < detail::kCaseFoldPairCount; ++i) {
            const auto& p = detail::kCaseFoldPairs[i];
            if (p.from < map.size()) map[p.from] = static_cast<std::uint16_t>(p.to);
        }
    }
};

const ShortTable& Short() {
    static const ShortTable table;
    return table;
}

char32_t FoldLong(char32_t c) {
    const auto* begin = detail::kCaseFoldPairs;
    const auto* end = begin + detail::kCaseFoldPairCount;
    const auto* it = std::lower_bound(
        begin, end, c, [](const detail::CaseFoldPair& p, char32_t v) { return p.from < v; });
    return (it != end && it->from == c) ? char32_t(it->to) : c;
}

inline bool IsCont(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one well-formed UTF-8 sequence of two to four bytes at p (n bytes available).
// Returns its length, or 0 when the bytes are not well-formed UTF-8.
std::size_t Decode(const unsigned char* p, std::size_t n, char32_t& c) {
    const unsigned char b = p[0];
    if (b >= 0xC2 && b <= 0xDF) {
        if (n < 2 || !IsCont(p[1])) return 0;
        c = char32_t(b & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        if (n < 3 || !IsCont(p[1]) || !IsCont(p[2])) return 0;
        c = char32_t(b & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (n < 4 || !IsCont(p[1]) || !IsCont(p[2]) || !IsCont(p[3])) return 0;
        c = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
            (p[3] & 0x3F);
        if (c < 0x10000 || c > 0x10FFFF) return 0;
        return 4;
    }
    return 0;
}

// Writes c as UTF-8 of exactly `len` bytes (the table guarantees the length matches).
void Encode(char32_t c, std::size_t len, unsigned char* out) {
    switch (len) {
    case 2:
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    case 3:
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    default:
        out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    }
}

// The length of the sequence a lead byte begins, 0 for any other byte.
std::size_t LeadLength(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// Folds p[0, n) and returns n; with `stopAtCut`, stops before a lead byte whose sequence
// the end may cut off and returns where it stopped.
std::size_t FoldBytes(unsigned char* p, std::size_t n, bool stopAtCut = false) {
    const auto& table = Short().map;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            p[i] = static_cast<unsigned char>(table[b]);
            ++i;
            continue;
        }
        if (stopAtCut && n - i < LeadLength(b)) return i;
        char32_t c = 0;
        const std::size_t len = Decode(p + i, n - i, c);
        if (len == 0) {
            ++i;
            continue;
        }
        const char32_t f = c < 0x800 ? char32_t(table[c]) : FoldLong(c);
        if (f != c) Encode(f, len, p + i);
        i += len;
    }
    return n;
}

bool IsAscii(std::string_view s) {
    for (unsigned char b : s)
        if (b >= 0x80) return false;
    return true;
}

// Horspool search of an ASCII needle, ASCII letters compared without regard to case. A
// needle of ASCII bytes can only match ASCII bytes of the text, and no other character
// folds into ASCII, so this equals a search in the folded text.
std::size_t FindAsciiIgnoreCase(std::string_view hay, std::string_view needle, std::size_t from) {
    const std::size_t m = needle.size();
    if (from > hay.size() || hay.size() - from < m) return std::string_view::npos;
    unsigned char pat[256];
    const bool shortNeedle = m <= sizeof pat;
    std::string folded;
    const unsigned char* pp = pat;
    if (shortNeedle) {
        for (std::size_t k = 0; k < m; ++k)
            pat[k] = static_cast<unsigned char>(AsciiLower(needle[k]));
    } else {
        folded.assign(needle);
        for (char& ch : folded)
            ch = AsciiLower(ch);
        pp = reinterpret_cast<const unsigned char*>(folded.data());
    }
    std::size_t skip[256];
    for (auto& s : skip)
        s = m;
    for (std::size_t k = 0; k + 1 < m; ++k) {
        skip[pp[k]] = m - 1 - k;
        if (pp[k] >= 'a' && pp[k] <= 'z') skip[pp[k] - 32] = m - 1 - k;
    }
    const auto* h = reinterpret_cast<const unsigned char*>(hay.data());
    const auto lower = [](unsigned char b) {
        return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b;
    };
    std::size_t i = from;
    const std::size_t last = hay.size() - m;
    while (i <= last) {
        const unsigned char tail = h[i + m - 1];
        if (lower(tail) == pp[m - 1]) {
            std::size_t k = 0;
            while (k + 1 < m && lower(h[i + k]) == pp[k])
                ++k;
            if (k + 1 >= m) return i;
        }
        i += skip[tail];
    }
    return std::string_view::npos;
}

} // namespace

void FoldCaseInPlace(std::string& s) {
    FoldBytes(reinterpret_cast<unsigned char*>(s.data()), s.size());
}

void FoldCaseInPlace(char* data, std::size_t size) {
    FoldBytes(reinterpret_cast<unsigned char*>(data), size);
}

std::size_t FoldCaseInPlaceDecided(char* data, std::size_t size) {
    return FoldBytes(reinterpret_cast<unsigned char*>(data), size, true);
}

std::string FoldCase(std::string_view s) {
    std::string out(s);
    FoldCaseInPlace(out);
    return out;
}

bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const std::size_t n = a.size();
    std::size_t i = 0;
    // Common case: ASCII on both sides, compared byte by byte without copying.
    while (i < n) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) break;
        if (x != y && AsciiLower(char(x)) != AsciiLower(char(y))) return false;
        ++i;
    }
    if (i == n) return true;
    return FoldCase(a.substr(i)) == FoldCase(b.substr(i));
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameTextIgnoreCase(s.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           SameTextIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
}

std::size_t FindIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    if (IsAscii(needle)) return FindAsciiIgnoreCase(haystack, needle, from);
    if (from > haystack.size()) return std::string_view::npos;
    const std::string h = FoldCase(haystack);
    const std::string n = FoldCase(needle);
    return std::string_view(h).find(n, from);
}

} // namespace fw
