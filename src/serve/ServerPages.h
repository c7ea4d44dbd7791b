#pragma once
// The server's own pages, as UTF-8 HTML: the library page at "/", the results page of a
// search, the notice shown for what only the desktop viewer does (program links, form
// actions), and the pages of failed requests. Every text from an eBook or a request is
// HTML-escaped; links are escaped as URL paths.

#include "serve/SearchResults.h"

#include <string>
#include <string_view>
#include <vector>

namespace fw::serve {

struct LibraryEntry {
    std::string name;  // the eBook's file name (its URL "/" + name + "/")
    std::string title; // the home page's title
    int pages = 0;
};

std::string LibraryPageHtml(const std::vector<LibraryEntry>& books);

// A page with a heading and one paragraph of text, and a link back to the library.
std::string MessagePageHtml(std::string_view title, std::string_view text);

struct SearchPageHit {
    ServedHit hit;
    std::string line; // the line around the hit
};

// The results page of /BOOK/-/search: the form again (text, scope), then each hit with
// its link, title and line. `scope` is "all", "titles" or "keywords".
std::string SearchPageHtml(std::string_view book, std::string_view bookTitle, std::string_view text,
                           std::string_view scope, const std::vector<SearchPageHit>& hits,
                           bool searched);

} // namespace fw::serve
