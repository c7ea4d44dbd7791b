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
// may also be given piece by piece as it is being expanded (Begin, then Continue with ever
// longer views of it), so that expanding can stop at the first match too.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace fw::search {

class PhraseTest {
public:
    explicit PhraseTest(std::string_view searchText);

    const std::string& FoldedText() const { return pattern_; }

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
    // `textSoFar` is all of the text given so far (each call a longer view of the same
    // bytes); `complete` when nothing follows. Returns More until the answer is known;
    // Found may come before the text is complete, and so may Absent at a zero byte.
    Verdict Continue(std::string_view textSoFar, bool complete);

private:
    void Reserve(std::size_t textSize);
    // Prepares text[i_, end); false when a zero byte ended the text (endAtZero).
    bool Prepare(std::string_view text, std::size_t end);
    bool SearchNew();
    void EndSegment();

    std::string pattern_; // the search text, folded
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;

    // The text in work.
    bool decode_ = true;
    bool endAtZero_ = false;
    Verdict verdict_ = Verdict::More;
    std::size_t read_ = 0;       // bytes of the text prepared
    std::size_t written_ = 0;    // bytes of prepared text
    std::size_t segment_ = 0;    // where the prepared text since the last tag begins
    std::size_t searched_ = 0;   // prepared text already searched
    std::size_t searchStep_ = 0; // prepared text to come before the next search
    bool wide_ = false;          // the segment holds bytes of multibyte characters
    bool inTag_ = false;
};

} // namespace fw::search
