#pragma once
// What a search of a served eBook answers with: its hits as JSON (name and title, the
// same as `folioweaver search` prints, in the same order) and, for the results page, the
// line of page text around each hit.

#include <string>
#include <string_view>
#include <vector>

namespace fw::serve {

struct ServedHit {
    std::string name;      // below the source folder, as `cat` takes it (else the whole name)
    std::string title;     // the hit's caption
    bool belowRoot = true; // `name` lies below the source folder (it has a URL)
};

// [{"name": "...", "title": "..."}, ...] in the hits' order, UTF-8; bytes that are not
// UTF-8 become U+FFFD.
std::string SearchResultsJson(const std::vector<ServedHit>& hits);

// A JSON string literal of `text`, quotes included.
std::string JsonString(std::string_view text);

// The text of a page as a reader sees it: tags, scripts and style sheets left out,
// character references decoded, runs of white space made one space.
std::string VisibleText(std::string_view page);

// The line around the first place `phrase` occurs in the page's visible text (letter case
// ignored): up to about `reach` bytes on each side, cut between words, "…" where it was
// cut. The start of the text when the phrase is not found there (a hit in the title or
// keywords). Never splits a UTF-8 character.
std::string HitLine(std::string_view page, std::string_view phrase, std::size_t reach = 90);

} // namespace fw::serve
