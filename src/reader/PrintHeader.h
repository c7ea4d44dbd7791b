#pragma once
// The header and footer a page prints with, taken from its META elements named
// "FolioweaverPrintHeader" and "FolioweaverPrintFooter".
//
// The texts come from the page, so they are only ever text: never markup, never a format
// string, never page-setup codes ("&w", "&p" print as they are). The shell draws them as
// plain text (QPainter::drawText into the bands of each printed page, shell/printing/
// PageDecoration); never through setHtml, innerHTML, a rich-text label or tool tip, or as
// the format of QString::arg or printf.
//
// The shell:
// 1. runs kCollectMetaScript in the page's main frame (an isolated world), turns the
//    result into MetaElements, and ReadPrintMeta;
// 2. keeps a PrintHeaderSession (PageSetup.h) around the print, for the page setup's own
//    texts;
// 3. lays the page out leaving room for the texts, and draws them into that room.

#include <span>
#include <string>
#include <string_view>

namespace fw::reader {

struct MetaElement {
    std::string name;    // the name attribute
    std::string content; // the content attribute
};

struct PrintTexts {
    std::string header;
    std::string footer;
    bool operator==(const PrintTexts&) const = default;
};

// A printed line holds no more than this; a longer text is cut (never inside a
// character).
inline constexpr std::size_t kMaxPrintTextBytes = 1024;

// The header and footer of a page, given its META elements in document order: the names
// compare without regard to case, and a later element of a name wins. Both are empty when
// the page has none. Control characters (line breaks, tabs ...) become spaces; the text
// is trimmed and cut to kMaxPrintTextBytes.
PrintTexts ReadPrintMeta(std::span<const MetaElement> elements);

// A script that returns the page's META elements in document order, as an array of
// [name, content] pairs of strings.
extern const std::string_view kCollectMetaScript;

} // namespace fw::reader
