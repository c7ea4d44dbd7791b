#include "serve/ServerPages.h"

#include "content/ErrorPage.h"
#include "serve/RequestTarget.h"

namespace fw::serve {

namespace {

using content::EscapeHtml;

constexpr std::string_view kStyle =
    "body{font-family:sans-serif;max-width:50em;margin:2em auto;padding:0 1em;line-height:1.4}"
    "li{margin:.6em 0}.line{color:#444;font-size:.9em}.meta{color:#666;font-size:.9em}";

std::string Document(std::string_view title, std::string_view body) {
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\"><title>";
    html += EscapeHtml(title);
    html += "</title><style>";
    html += kStyle;
    html += "</style></head><body>\n";
    html += body;
    html += "</body></html>\n";
    return html;
}

} // namespace

std::string LibraryPageHtml(const std::vector<LibraryEntry>& books) {
    std::string body = "<h1>Library</h1>\n<ul>\n";
    for (const LibraryEntry& book : books) {
        body += "<li><a href=\"/" + EscapeHtml(EscapeSegment(book.name)) + "/\">" +
                EscapeHtml(book.title) + "</a> <span class=\"meta\">" + EscapeHtml(book.name) +
                ", " + std::to_string(book.pages) + (book.pages == 1 ? " page" : " pages") +
                "</span></li>\n";
    }
    body += "</ul>\n";
    return Document("Library", body);
}

std::string MessagePageHtml(std::string_view title, std::string_view text) {
    return Document(title, "<h1>" + EscapeHtml(title) + "</h1>\n<p>" + EscapeHtml(text) +
                               "</p>\n<p><a href=\"/\">Library</a></p>\n");
}

std::string SearchPageHtml(std::string_view book, std::string_view bookTitle, std::string_view text,
                           std::string_view scope, const std::vector<SearchPageHit>& hits,
                           bool searched) {
    const std::string bookUrl = "/" + EscapeSegment(book) + "/";
    std::string body = "<p><a href=\"" + EscapeHtml(bookUrl) + "\">" + EscapeHtml(bookTitle) +
                       "</a></p>\n<form method=\"get\" action=\"" +
                       EscapeHtml(bookUrl + "-/search") +
                       "\"><input name=\"q\" size=\"40\" value=\"" + EscapeHtml(text) +
                       "\"> <select name=\"scope\">";
    for (const auto& [value, label] :
         {std::pair<std::string_view, std::string_view>{"all", "All text"},
          {"titles", "Titles"},
          {"keywords", "Keywords"}}) {
        body += "<option value=\"" + std::string(value) + "\"" +
                (value == scope ? " selected" : "") + ">" + std::string(label) + "</option>";
    }
    body += "</select> <button type=\"submit\">Search</button></form>\n";
    if (searched) {
        body += "<p class=\"meta\">" + std::to_string(hits.size()) +
                (hits.size() == 1 ? " page holds \"" : " pages hold \"") + EscapeHtml(text) +
                "\".</p>\n<ol>\n";
        for (const SearchPageHit& h : hits) {
            body += "<li>";
            if (h.hit.belowRoot)
                body += "<a href=\"" + EscapeHtml(bookUrl + EscapePath(h.hit.name)) + "\">" +
                        EscapeHtml(h.hit.title) + "</a>";
            else
                body += EscapeHtml(h.hit.title);
            body += " <span class=\"meta\">" + EscapeHtml(h.hit.name) + "</span>";
            if (!h.line.empty())
                body += "<br><span class=\"line\">" + EscapeHtml(h.line) + "</span>";
            body += "</li>\n";
        }
        body += "</ol>\n";
    }
    return Document(searched ? "Search: " + std::string(text) : "Search", body);
}

} // namespace fw::serve
