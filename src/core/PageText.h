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

// The text between the first "<title>" and the first "</title>" (any case) when both are
// present and in that order; otherwise empty.
std::string ExtractTitle(std::string_view page);

// The CONTENT text of the first <META NAME="Keywords" (any case): the text after the first
// double quote found from the second character after the name, up to but not including
// the character before the next ">". Empty when there is no such element or quote.
std::string ExtractKeywords(std::string_view page);

// Local font files of style sheets fetched from the eBook: every "src: url(file://" becomes
// "src: url(fv32pp:" so that the absolute path behind it names a stored file. A drive
// written the old way ("file:///C|/fonts/a.ttf") becomes "fv32pp:C:/fonts/a.ttf".
std::string RewriteFontUrls(std::string_view page);

// The bytes as text, cut at the first zero byte.
std::string StreamToString(std::span<const std::uint8_t> bytes);

// The text as bytes.
std::vector<std::uint8_t> StringToStream(std::string_view s);

} // namespace fw
