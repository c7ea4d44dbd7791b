#include "search/PhraseTest.h"

#include "core/CaseFold.h"
#include "core/Entities.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw::search {

namespace {

// Bytes of prepared text between two searches of it while a text is being prepared: the
// pass stops soon after a match without searching after every few bytes.
constexpr std::size_t kSearchStep = 4096;
// Room past the prepared text for the copying loop's fixed-size copies.
constexpr std::size_t kSlack = 32;

inline char FoldAscii(unsigned char c) {
    return static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
}

// 64 bytes of text looked at together: where the "<" and ">" are, the bytes that need a
// decision of their own (the stand-ins, zero bytes and, with decoding, "&"), the bytes of
// multibyte characters, and the bytes with ASCII letters folded.
struct Block {
    std::uint64_t lt = 0, gt = 0, special = 0, high = 0;
    alignas(16) char folded[64 + kSlack];
};

#if defined(__SSE2__)
void Classify(const char* p, bool decode, Block& b) {
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i ampCounts = decode ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    const __m128i two = _mm_set1_epi8(kGtPlaceholder);
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    b.lt = b.gt = b.special = b.high = 0;
    for (int q = 0; q < 4; ++q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
        const __m128i isLt = _mm_cmpeq_epi8(v, lt);
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, two), v); // 0, 1 and 2
        const __m128i special = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, amp), ampCounts), low);
        // Signed comparisons: bytes of 0x80 and above are negative and never letters.
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        _mm_store_si128(reinterpret_cast<__m128i*>(b.folded + 16 * q),
                        _mm_add_epi8(v, _mm_and_si128(upper, caseBit)));
        const int shift = 16 * q;
        b.lt |= std::uint64_t(unsigned(_mm_movemask_epi8(isLt))) << shift;
        b.gt |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, gt)))) << shift;
        b.special |= std::uint64_t(unsigned(_mm_movemask_epi8(special))) << shift;
        b.high |= std::uint64_t(unsigned(_mm_movemask_epi8(v))) << shift;
    }
}
#else
void Classify(const char* p, bool decode, Block& b) {
    b.lt = b.gt = b.special = b.high = 0;
    for (int k = 0; k < 64; ++k) {
        const auto c = static_cast<unsigned char>(p[k]);
        const std::uint64_t bit = std::uint64_t(1) << k;
        if (c == '<') b.lt |= bit;
        if (c == '>') b.gt |= bit;
        if (c <= kGtPlaceholder || (decode && c == '&')) b.special |= bit;
        if (c >= 0x80) b.high |= bit;
        b.folded[k] = FoldAscii(c);
    }
}
#endif

// Bits [from, to) of a 64-bit mask (from < 64, to <= 64).
inline std::uint64_t Bits(unsigned from, unsigned to) {
    const std::uint64_t below = to >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1;
    return below & (~std::uint64_t(0) << from);
}

} // namespace

PhraseTest::PhraseTest(std::string_view searchText) : pattern_(FoldCase(searchText)) {}

bool PhraseTest::Search(std::size_t from, std::size_t to) const {
    const std::size_t m = pattern_.size();
    if (to - from < m) return false;
    return ::memmem(buffer_.get() + from, to - from, pattern_.data(), m) != nullptr;
}

bool PhraseTest::Matches(std::string_view text, bool decodeEntities) {
    const std::size_t m = pattern_.size();
    const std::size_t n = text.size();
    // Decoding never makes a text longer, and removing tags only shortens it.
    if (m == 0 || n < m) return false;
    if (capacity_ < n + kSlack) {
        capacity_ = n + kSlack + n / 4;
        buffer_.reset(new char[capacity_]);
    }
    const char* const s = text.data();
    char* const out = buffer_.get();
    char* w = out;
    char* segment = out; // start of the text since the last tag
    bool wide = false;   // the segment holds bytes of multibyte characters
    bool inTag = false;
    std::size_t searched = 0;

    // Text between two tags is folded as a whole once its end is known, so that a
    // character is folded only when its bytes stood together before the tags were removed.
    const auto endSegment = [&] {
        if (wide) FoldCaseInPlace(segment, static_cast<std::size_t>(w - segment));
        wide = false;
    };
    // Searches the prepared text made since the last search (with the overlap a match
    // across the boundary needs).
    const auto searchNew = [&] {
        const auto done = static_cast<std::size_t>(w - out);
        const std::size_t from = searched >= m - 1 ? searched - (m - 1) : 0;
        searched = done;
        return Search(from, done);
    };
    // A tag opens: the segment ends, and the prepared text is searched when enough of it
    // has come since the last search. Returns true on a match.
    const auto openTag = [&] {
        endSegment();
        inTag = true;
        return static_cast<std::size_t>(w - out) - searched >= kSearchStep && searchNew();
    };
    const auto closeTag = [&] {
        inTag = false;
        segment = w;
    };

    Block block;
    alignas(16) char tail[64];
    std::size_t i = 0;
    while (i < n) {
        // The next 64 bytes (the last ones padded with letters that are never looked at).
        const unsigned limit = n - i >= 64 ? 64u : static_cast<unsigned>(n - i);
        if (limit == 64) {
            Classify(s + i, decodeEntities, block);
        } else {
            std::memset(tail, 'x', sizeof tail);
            std::memcpy(tail, s + i, limit);
            Classify(tail, decodeEntities, block);
        }
        // Tags and text up to the first byte that needs a decision of its own.
        const std::uint64_t special = block.special & Bits(0, limit);
        const unsigned stop = special ? unsigned(__builtin_ctzll(special)) : limit;
        unsigned pos = 0;
        while (pos < stop) {
            if (inTag) {
                const std::uint64_t close = block.gt & Bits(pos, stop);
                if (!close) break;
                pos = unsigned(__builtin_ctzll(close)) + 1;
                closeTag();
                continue;
            }
            const std::uint64_t open = block.lt & Bits(pos, stop);
            const unsigned end = open ? unsigned(__builtin_ctzll(open)) : stop;
            std::memcpy(w, block.folded + pos, kSlack);
            if (end - pos > kSlack)
                std::memcpy(w + kSlack, block.folded + pos + kSlack, end - pos - kSlack);
            w += end - pos;
            wide = wide || (block.high & Bits(pos, end)) != 0;
            if (!open) break;
            if (openTag()) return true;
            pos = end + 1;
        }
        i += stop;
        if (stop == limit) continue;

        // A stand-in, a zero byte or an "&".
        const auto c = static_cast<unsigned char>(s[i]);
        if (c != '&') {
            if (!inTag) *w++ = c == kLtPlaceholder ? '<' : c == kGtPlaceholder ? '>' : '\0';
            ++i;
            continue;
        }
        const auto ref = ReadEntityReference(text, i);
        if (!ref) {
            if (!inTag) *w++ = '&';
            ++i;
            continue;
        }
        // The reference stands as a whole: a ">" inside it closes nothing.
        i = ref->end;
        const char32_t code = ref->code;
        if (inTag) {
            if (code == U'>') closeTag();
        } else if (code == U'<') {
            if (openTag()) return true;
        } else if (code == char32_t(kLtPlaceholder)) {
            *w++ = '<';
        } else if (code == char32_t(kGtPlaceholder)) {
            *w++ = '>';
        } else if (code < 0x80) {
            *w++ = FoldAscii(static_cast<unsigned char>(code));
        } else {
            const std::string bytes = EncodeUtf8(code);
            std::memcpy(w, bytes.data(), bytes.size());
            w += bytes.size();
            wide = true;
        }
    }
    endSegment();
    return searchNew();
}

} // namespace fw::search
