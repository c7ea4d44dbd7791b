// The line of a page's text around a hit, for result lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw::search {

// The text of a page as a reader sees it: tags, scripts and style sheets left out,
// character references decoded, runs of white space made one space.
std::string VisibleText(std::string_view page);

// The line around the first place `phrase` occurs in the page's visible text (letter case
// ignored): up to about `reach` bytes on each side, cut between words, "…" where it was
// cut. The start of the text when the phrase is not found there (a hit in the title or
// keywords). Never splits a UTF-8 character.
std::string HitLine(std::string_view page, std::string_view phrase, std::size_t reach = 90);

// HitLine of a page's bytes as stored: the text in the charset its META declares is made
// UTF-8 first. The line is at most about 2 * `reach` bytes and the phrase.
std::string PageHitLine(std::string_view page, std::string_view phrase, std::size_t reach = 90);

} // namespace fw::search
