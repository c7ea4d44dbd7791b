#pragma once
// The phrase test of a search: whether the search text occurs in a text as a reader sees
// it. The text is prepared thus: character references decoded (for page text and titles;
// keywords are matched as stored), letter case ignored for every script, every tag removed
// ("<" up to and including the next ">"; a "<" without a later ">" removes the rest), and
// the stand-ins that decoding gives "&lt;" and "&gt;" turned back into "<" and ">", so
// that escaped brackets can be searched for while real tags cannot. The search text must
// then occur as one contiguous run: no splitting into words, no trimming, no folding of
// white space. An empty search text or an empty text never matches.
//
// The answer is exactly that of FindText(searchText, DecodeEntities(text), false, true)
// (without the decoding for keywords), but the text is decoded, folded and stripped in one
// pass into a buffer that the test keeps, and the pass stops at the first match. A text
// may also be given piece by piece as it is being expanded (Begin, then Feed with each
// next piece), so that expanding can stop at the first match too, and so that a text of
// any size is tested in bounded memory: the test keeps only the prepared text not yet
// searched and what a match across the next piece may still need (about 2 MiB, and the
// search text's length), whatever the text's size and however it is cut into pieces.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace fw::search {

namespace blocks {
struct Masks;
}

class PhraseTest {
public:
    explicit PhraseTest(std::string_view searchText);

    // The whole test on one text. Not safe to call from two threads at once (the buffer is
    // shared): one test per thread.
    bool Matches(std::string_view text, bool decodeEntities);

    enum class Verdict {
        More,   // no match so far: give more of the text
        Found,  // the phrase occurs
        Absent, // the phrase does not occur in the whole text
    };
    // Starts a text that comes in pieces. With `endAtZero` the text ends at its first zero
    // byte: the bytes after it are never looked at.
    void Begin(bool decodeEntities, bool endAtZero);
    // `piece` is the next bytes of the text (any number, none included); `complete` when
    // nothing follows. Returns More until the answer is known; Found may come before the
    // text is complete, and so may Absent at a zero byte. The piece is not kept.
    Verdict Feed(std::string_view piece, bool complete);
    // The same with `textSoFar` all of the text given so far (each call a longer view of the
    // same bytes): the bytes after those given before are fed.
    Verdict Continue(std::string_view textSoFar, bool complete);

    // The most bytes of prepared text the test holds for a text: what is searched and then
    // let go of at a time. A text's own prepared text above it is not held whole.
    static constexpr std::size_t kHeldText = std::size_t(1) << 20;
    // The memory the test holds now for its text (its buffer and what it keeps back).
    std::size_t HeldBytes() const { return capacity_ + carry_.capacity(); }

private:
    void Reserve(std::size_t needed);
    // Prepares text[at, end) of a text whose bytes before `at` were prepared, in slices;
    // false when it stopped early (a match: verdict_ is Found; or a zero byte).
    bool Run(std::string_view text, std::size_t& at, bool complete);
    // Prepares text[at, end) at most; moves `at` past what was prepared; false as Run.
    bool Prepare(std::string_view text, std::size_t& at, std::size_t end);
    // Where Prepare is: the next byte of prepared text, the next byte of the text, and
    // whether it is inside a tag. The steps below return true when the text stops early.
    struct Cursor {
        char* w;
        std::size_t i;
        bool inTag;
    };
    // The bytes of a 64-byte block before its first special byte, tag by tag.
    bool CopyBetweenTags(const char* bytes, const blocks::Masks& block, unsigned stop, Cursor& at);
    // A stand-in, a zero byte or an "&" (a character reference, or itself).
    bool TakeSpecialByte(std::string_view text, Cursor& at);
    // A tag opens: the segment ends, and the prepared text is searched when enough of it
    // has come since the last search; true on a match.
    bool OpenTag(Cursor& at);
    void CloseTag(Cursor& at);
    // Searches the prepared text up to `limit` that was not searched yet.
    bool SearchNew(std::size_t limit);
    // Searches what is final of the prepared text and lets go of what no match can need;
    // false on a match.
    bool Compact();
    void EndSegment();

    std::string pattern_; // the search text, folded
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;

    // The text in work.
    bool decode_ = true;
    bool endAtZero_ = false;
    Verdict verdict_ = Verdict::More;
    std::string carry_;          // the end of the last piece, not prepared yet
    std::size_t given_ = 0;      // bytes of the text given to Continue
    std::size_t written_ = 0;    // bytes of prepared text held
    std::size_t segment_ = 0;    // where the prepared text since the last tag begins
    std::size_t folded_ = 0;     // of a segment with multibyte characters, folded up to here
    std::size_t searched_ = 0;   // prepared text already searched
    std::size_t searchStep_ = 0; // prepared text to come before the next search
    bool wide_ = false;          // the segment holds bytes of multibyte characters
    bool inTag_ = false;
};

} // namespace fw::search
