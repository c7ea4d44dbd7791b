#pragma once
// The eBook the server tests serve: pages that link each other, a style sheet, a picture
// and a film kept unchanged, names with spaces, UTF-8 and "%", a page kept out of the
// search, and a secret file beside the eBook that must never be served.

#include "search/SearchTestBook.h"

#include <string>
#include <vector>

namespace fw::test::servebook {

using search::testbook::Page;

inline std::string Binary(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed + i / 251) & 0xFF);
    return bytes;
}

inline std::string Text(const std::string& title, const std::string& body) {
    std::string filler;
    for (int i = 0; i < 40; ++i)
        filler += "<p>line " + std::to_string(i) + " of the page, some words to fill it.</p>\n";
    return "<html><head><title>" + title +
           "</title><link rel=stylesheet href=style.css>"
           "</head><body>" +
           body + filler + "</body></html>";
}

inline std::vector<Page> Pages() {
    return {
        {"index.htm", Text("Home &amp; hearth", "<a href=sub/>sub</a> a cat here "
                                                "<a href=\">setup.exe\">setup</a>")},
        {"style.css", "body { color: #123456; }\n" + std::string(2000, ' ') + "p { margin: 0 }\n"},
        {"pic.png", Binary(3000, 1), std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        {"movie.mp4", Binary(20000, 2), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         false},
        {"sub/index.htm", Text("Sub home", "a cat in the sub folder")},
        {"sub/b.html", Text("B page", "<form action=\"PRINT?r.htm\"><input name=x></form>")},
        {"a b\xC3\xA9.htm", Text("Spaced \xC3\xA9", "a dog")},
        {"100%.txt", "one hundred percent\n"},
        {"hidden.htm",
         "<html><head><title>Hidden</title><meta name=\"ROBOTS\" content=\"NOINDEX\"></head>"
         "<body>a cat that no search finds</body></html>"},
    };
}

} // namespace fw::test::servebook
