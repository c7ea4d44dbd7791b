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
// pass into a buffer that the test keeps, and the pass stops at the first match.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace fw::search {

class PhraseTest {
public:
    explicit PhraseTest(std::string_view searchText);

    const std::string& FoldedText() const { return pattern_; }

    // Not safe to call from two threads at once (the buffer is shared): one test per
    // thread.
    bool Matches(std::string_view text, bool decodeEntities);

private:
    bool Search(std::size_t from, std::size_t to) const;

    std::string pattern_; // the search text, folded
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
};

} // namespace fw::search
