#include "search/PhraseTest.h"

#include "core/CaseFold.h"
#include "core/Entities.h"
#include "search/TextBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fw::search {

using blocks::Bits;
using blocks::kBlock;

namespace {

// Bytes of prepared text between two searches of it while a text is being prepared: the
// pass stops soon after a match without searching after every few bytes. The steps grow
// from the first to the last, so that a match near the top of a page stops it early.
constexpr std::size_t kFirstSearchStep = 256;
constexpr std::size_t kSearchStep = 4096;
// Bytes after an "&" that decide what it stands for: a text that is still coming is
// prepared only up to that many bytes before its end.
constexpr std::size_t kLookahead = kEntityReach;
// Room past the prepared text for the copying loop's fixed-size copies.
constexpr std::size_t kSlack = 32;
// Bytes of a text prepared at a time; before each slice, held prepared text beyond
// kHeldText is searched and let go of.
constexpr std::size_t kSlice = std::size_t(1) << 20;
// Bytes of a new piece joined to the end of the one before, which was kept back because a
// reference may reach into the new piece.
constexpr std::size_t kJoin = 64;
static_assert(kJoin > kLookahead + 1);

inline char FoldAscii(unsigned char c) {
    return static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
}

} // namespace

PhraseTest::PhraseTest(std::string_view searchText) : pattern_(FoldCase(searchText)) {}

bool PhraseTest::Matches(std::string_view text, bool decodeEntities) {
    Begin(decodeEntities, false);
    return Feed(text, true) == Verdict::Found;
}

void PhraseTest::Begin(bool decodeEntities, bool endAtZero) {
    decode_ = decodeEntities;
    endAtZero_ = endAtZero;
    verdict_ = pattern_.empty() ? Verdict::Absent : Verdict::More;
    carry_.clear();
    given_ = written_ = segment_ = folded_ = searched_ = 0;
    searchStep_ = kFirstSearchStep;
    wide_ = inTag_ = false;
}

void PhraseTest::Reserve(std::size_t needed) {
    if (capacity_ >= needed + kSlack) return;
    const std::size_t capacity = std::max(needed + kSlack, capacity_ + capacity_ / 2);
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (written_) std::memcpy(bigger.get(), buffer_.get(), written_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
}

bool PhraseTest::SearchNew(std::size_t limit) {
    const std::size_t m = pattern_.size();
    const std::size_t from = searched_ >= m - 1 ? searched_ - (m - 1) : 0;
    searched_ = limit;
    searchStep_ = std::min(searchStep_ * 2, kSearchStep);
    return limit > from && limit - from >= m &&
           ::memmem(buffer_.get() + from, limit - from, pattern_.data(), m) != nullptr;
}

// Text between two tags is folded as a whole once its end is known, so that a character
// is folded only when its bytes stood together before the tags were removed (what a
// compaction folded of it already stays).
void PhraseTest::EndSegment() {
    if (wide_) {
        const std::size_t from = std::max(segment_, folded_);
        FoldCaseInPlace(buffer_.get() + from, written_ - from);
        folded_ = written_;
    }
    wide_ = false;
}

bool PhraseTest::Compact() {
    // What is final of the prepared text: all of it, but for the end of a segment with
    // multibyte characters, whose last character may still be cut off.
    std::size_t final = written_;
    if (wide_) {
        const std::size_t from = std::max(segment_, folded_);
        folded_ = from + FoldCaseInPlaceDecided(buffer_.get() + from, written_ - from);
        final = folded_;
    }
    if (final > searched_ && SearchNew(final)) {
        verdict_ = Verdict::Found;
        return false;
    }
    // A match may still begin in the last m - 1 bytes searched.
    const std::size_t m = pattern_.size();
    const std::size_t drop = std::min(searched_ >= m - 1 ? searched_ - (m - 1) : 0, final);
    if (drop == 0) return true;
    std::memmove(buffer_.get(), buffer_.get() + drop, written_ - drop);
    written_ -= drop;
    searched_ -= drop;
    segment_ = segment_ > drop ? segment_ - drop : 0;
    folded_ = folded_ > drop ? folded_ - drop : 0;
    return true;
}

PhraseTest::Verdict PhraseTest::Feed(std::string_view piece, bool complete) {
    if (verdict_ != Verdict::More) return verdict_;
    bool going = true;
    if (!carry_.empty()) {
        // The end of the piece before, with enough of this one for what it may reach.
        const std::size_t kept = carry_.size();
        const std::size_t take = std::min(piece.size(), kJoin);
        carry_.append(piece.substr(0, take));
        std::size_t at = 0;
        going = Run(carry_, at, complete && take == piece.size());
        if (going && at >= kept) {
            piece.remove_prefix(at - kept);
            carry_.clear();
        } else if (going) {
            // Only when this piece was taken whole: it is all in the carry now.
            carry_.erase(0, at);
            piece = {};
        }
    }
    if (going && carry_.empty()) {
        std::size_t at = 0;
        going = Run(piece, at, complete);
        if (going) carry_.assign(piece.substr(std::min(at, piece.size())));
    }
    if (verdict_ == Verdict::Found) return verdict_;
    if (!going) complete = true; // a zero byte ended the text
    if (!complete) {
        // What the piece gave is searched now, so that a reader who stops at the first
        // match expands no more than it needs (and what no match can need is let go of).
        if (!Compact()) return verdict_;
        return Verdict::More;
    }
    carry_.clear();
    EndSegment();
    verdict_ = SearchNew(written_) ? Verdict::Found : Verdict::Absent;
    return verdict_;
}

PhraseTest::Verdict PhraseTest::Continue(std::string_view textSoFar, bool complete) {
    if (verdict_ != Verdict::More) return verdict_;
    const std::string_view piece = textSoFar.substr(std::min(given_, textSoFar.size()));
    given_ = std::max(given_, textSoFar.size());
    return Feed(piece, complete);
}

bool PhraseTest::Run(std::string_view text, std::size_t& at, bool complete) {
    const std::size_t n = text.size();
    // A text that is still coming is prepared only up to the bytes a reference may need.
    const std::size_t end = complete ? n : (n > kLookahead ? n - kLookahead : 0);
    while (at < end) {
        if (written_ >= kHeldText && !Compact()) return false;
        const std::size_t to = std::min(end, at + kSlice);
        // Decoding never makes a text longer, and removing tags only shortens it; a
        // reference begun in the slice may end past it.
        Reserve(written_ + (to - at) + kLookahead + 1);
        if (!Prepare(text, at, to)) return false;
    }
    return true;
}

inline bool PhraseTest::OpenTag(Cursor& at) {
    written_ = static_cast<std::size_t>(at.w - buffer_.get());
    EndSegment();
    at.inTag = true;
    if (written_ - searched_ >= searchStep_ && SearchNew(written_)) {
        verdict_ = Verdict::Found;
        return true;
    }
    return false;
}

inline void PhraseTest::CloseTag(Cursor& at) {
    at.inTag = false;
    segment_ = static_cast<std::size_t>(at.w - buffer_.get());
}

// A block whose tags and text ScanBlock could not take in one go. On a match at a tag
// `at.i` moves past that tag's "<"; otherwise the caller moves it past `stop`.
[[gnu::always_inline]] inline bool PhraseTest::CopyBetweenTags(const char* bytes,
                                                               const blocks::Masks& block,
                                                               unsigned stop, Cursor& at) {
    alignas(16) char folded[kBlock + kSlack];
    blocks::Fold(bytes, folded);
    unsigned pos = 0;
    while (pos < stop) {
        if (at.inTag) {
            const std::uint64_t close = block.gt & Bits(pos, stop);
            if (!close) break;
            pos = unsigned(__builtin_ctzll(close)) + 1;
            CloseTag(at);
            continue;
        }
        const std::uint64_t open = block.lt & Bits(pos, stop);
        const unsigned to = open ? unsigned(__builtin_ctzll(open)) : stop;
        std::memcpy(at.w, folded + pos, kSlack);
        if (to - pos > kSlack) std::memcpy(at.w + kSlack, folded + pos + kSlack, to - pos - kSlack);
        at.w += to - pos;
        wide_ = wide_ || (block.high & Bits(pos, to)) != 0;
        if (!open) break;
        if (OpenTag(at)) {
            at.i += to + 1;
            return true;
        }
        pos = to + 1;
    }
    return false;
}

bool PhraseTest::TakeSpecialByte(std::string_view text, Cursor& at) {
    const auto c = static_cast<unsigned char>(text[at.i]);
    if (c == 0 && endAtZero_) return true;
    if (c != '&') {
        if (!at.inTag) *at.w++ = c == kLtPlaceholder ? '<' : c == kGtPlaceholder ? '>' : '\0';
        ++at.i;
        return false;
    }
    // What the reference can reach: never past a zero byte that ends the text.
    std::string_view reach = text.substr(0, std::min(text.size(), at.i + 1 + kLookahead));
    if (endAtZero_) reach = reach.substr(0, reach.find('\0', at.i));
    const auto ref = ReadEntityReference(reach, at.i);
    if (!ref) {
        if (!at.inTag) *at.w++ = '&';
        ++at.i;
        return false;
    }
    // The reference stands as a whole: a ">" inside it closes nothing.
    at.i = ref->end;
    const char32_t code = ref->code;
    if (at.inTag) {
        if (code == U'>') CloseTag(at);
    } else if (code == U'<') {
        return OpenTag(at);
    } else if (code == char32_t(kLtPlaceholder)) {
        *at.w++ = '<';
    } else if (code == char32_t(kGtPlaceholder)) {
        *at.w++ = '>';
    } else if (code < 0x80) {
        *at.w++ = FoldAscii(static_cast<unsigned char>(code));
    } else {
        const std::string bytes = EncodeUtf8(code);
        std::memcpy(at.w, bytes.data(), bytes.size());
        at.w += bytes.size();
        wide_ = true;
    }
    return false;
}

// Prepares text[at, end). Returns false when it stopped early: at a match (verdict_ is
// then Found) or at a zero byte that ends the text.
bool PhraseTest::Prepare(std::string_view text, std::size_t& at, std::size_t end) {
    const char* const s = text.data();
    char* const out = buffer_.get();
    Cursor c{out + written_, at, inTag_};
    bool stopped = false;

    blocks::Scan scan;
    alignas(16) char tail[kBlock];
    while (c.i < end && !stopped) {
        // The next 64 bytes (the last ones padded with letters that are never looked at).
        const unsigned limit =
            end - c.i >= kBlock ? unsigned(kBlock) : static_cast<unsigned>(end - c.i);
        const char* bytes = s + c.i;
        if (limit < kBlock) {
            std::memset(tail, 'x', sizeof tail);
            std::memcpy(tail, s + c.i, limit);
            bytes = tail;
        }
        // Tags and text up to the first byte that needs a decision of its own: in one go
        // where the brackets alternate (multibyte characters are folded by segment, so a
        // tag may not open after them here), else one tag at a time.
        blocks::ScanBlock(bytes, limit, decode_, c.inTag, c.w, scan);
        const unsigned stop = scan.stop;
        if (scan.taken) {
            c.w += scan.count;
            written_ = static_cast<std::size_t>(c.w - out);
            if (scan.opened) EndSegment(); // the text before the "<" is ASCII
            if (scan.closed) segment_ = written_ - scan.tail;
            wide_ = wide_ || scan.highText;
            c.inTag = scan.inTag;
            c.i += stop;
            if (!wide_ && written_ - searched_ >= searchStep_ && SearchNew(written_)) {
                verdict_ = Verdict::Found;
                stopped = true;
                break;
            }
            if (stop == limit) continue;
        } else {
            if (CopyBetweenTags(bytes, scan.masks, stop, c)) {
                stopped = true;
                break;
            }
            c.i += stop;
            if (stop == limit) continue;
        }
        stopped = TakeSpecialByte(text, c);
    }
    written_ = static_cast<std::size_t>(c.w - out);
    at = c.i;
    inTag_ = c.inTag;
    return !stopped;
}

} // namespace fw::search
