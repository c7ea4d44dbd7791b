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

} // namespace fw::serve
