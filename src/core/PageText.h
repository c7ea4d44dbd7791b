#pragma once
// Scanning page text: the searcher and the compile run these over every page, so they
// work in one pass without building more than one copy of the page.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// 1-based position of `pattern` in the prepared `text`, 0 if absent or if either is empty.
// The text is prepared thus: unless `caseSensitive`, both are folded to one letter case;
// with `skipTags` every character from a "<" up to and including the next ">" is removed
// (an unclosed "<" removes the rest); then the entity placeholders of DecodeEntities
// become "<" and ">" again. The position counts bytes of the prepared text.
std::size_t FindText(std::string_view pattern, std::string_view text, bool caseSensitive,
                     bool skipTags);

// True if the page holds "<frameset" in any case.
bool HasFrameset(std::string_view page);

// True if the 50 characters from the closing quote of the first <META name="ROBOTS" (any
// case) hold "NOINDEX" in any case.
bool HasNoIndex(std::string_view page);

// The most bytes of a page's title or keywords that are kept (in the catalog, in a search
// hit's caption): a longer one is cut there, at a character boundary (CutToBytes).
inline constexpr std::size_t kPageValueLimit = 64 * 1024;

// The text between the first "<title>" and the first "</title>" (any case) when both are
// present and in that order; otherwise empty. At most kPageValueLimit bytes.
std::string ExtractTitle(std::string_view page);

// The CONTENT text of the first <META NAME="Keywords" (any case): the text after the first
// double quote found from the second character after the name, up to but not including
// the character before the next ">". Empty when there is no such element or quote. At
// most kPageValueLimit bytes.
std::string ExtractKeywords(std::string_view page);

// What the compile stores of a page in its catalog entry, and what a search that does not
// take them from the catalog reads from the page: the functions above applied to the
// page's text up to its first zero byte.
struct PageValues {
    std::string Title;
    std::string Keywords;
    bool HasFrameset = false;
    bool NoIndex = false;
    bool operator==(const PageValues&) const = default;
};

// The values of the text up to its first zero byte.
PageValues ReadPageValues(std::string_view page);

// The same values of a page that comes in pieces (as it is read or expanded), holding no
// more of it than the values themselves and a few bytes of the piece before: a page of any
// size is scanned in bounded memory. Gives exactly what ReadPageValues gives for the
// pieces put together.
class PageScan {
public:
    // The next bytes of the page. Bytes after its first zero byte are never looked at.
    void Feed(std::string_view piece);
    // Whether a zero byte has ended the text: nothing fed from then on counts.
    bool Ended() const { return ended_; }
    // The values of everything fed so far, as the page's whole text.
    PageValues Values() const;

private:
    static constexpr std::uint64_t kNone = UINT64_MAX;
    // The first occurrence of `pattern` (ASCII letters without regard to case) that starts
    // at or after `from`, in the kept tail and the piece; kNone when there is none.
    std::uint64_t Find(std::string_view pattern, std::uint64_t from) const;
    // The first `c` at or after `from` in the piece; kNone when there is none.
    std::uint64_t FindByte(char c, std::uint64_t from) const;
    // Appends the piece's bytes of [from, to) to `into`, keeping at most `keep` bytes.
    void Collect(std::string& into, std::uint64_t from, std::uint64_t to, std::size_t keep) const;

    // The text before the piece: its last bytes, starting at tailStart_.
    std::string tail_;
    std::uint64_t tailStart_ = 0;
    // The piece in work and where it starts.
    std::string_view piece_;
    std::uint64_t pieceStart_ = 0;
    bool ended_ = false;

    bool frameset_ = false;
    std::uint64_t robots_ = kNone; // the first <META name="ROBOTS"
    std::string robotsWindow_;     // the 50 bytes from its closing quote
    std::uint64_t titleOpen_ = kNone, titleClose_ = kNone;
    std::string title_; // from after "<title>", at most kPageValueLimit + 1 bytes
    std::uint64_t keywordsMeta_ = kNone, keywordsQuote_ = kNone, keywordsEnd_ = kNone;
    std::string keywords_; // from after the quote, at most kPageValueLimit + 2 bytes
};

// Local font files of style sheets fetched from the eBook: every "src: url(file://" becomes
// "src: url(fv32pp:" so that the absolute path behind it names a stored file. A drive
// written the old way ("file:///C|/fonts/a.ttf") becomes "fv32pp:C:/fonts/a.ttf".
std::string RewriteFontUrls(std::string_view page);

// RewriteFontUrls for a page that comes in pieces: what it appends to `out`, put together,
// is exactly what RewriteFontUrls gives for the pieces put together. It keeps back no
// more than the last few bytes it was given, until it knows what they become.
class FontUrlRewriter {
public:
    // The next bytes of the page: appends what they become, as far as that is known.
    void Feed(std::string_view piece, std::string& out);
    // The end of the page: appends the rest.
    void Finish(std::string& out);

private:
    void Rewrite(bool end, std::string& out);
    std::string held_;
};

// The bytes as text, cut at the first zero byte.
std::string StreamToString(std::span<const std::uint8_t> bytes);

// The text as bytes.
std::vector<std::uint8_t> StringToStream(std::string_view s);

} // namespace fw
