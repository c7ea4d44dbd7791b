#pragma once
// Finding the references of a stored page or style sheet, with their lines, in one pass
// over the text as the compile holds it: what the browser engine would fetch or follow.
//
// In a page: href of a, area, link and base; src of img, script, frame, iframe, embed,
// input, audio, video, source and track; srcset (each candidate); lowsrc, poster,
// background; object's data; form's action and a button's formaction; the address of a
// META refresh; the url() and @import of style elements and style attributes; and literal
// paths in scripts (inline scripts, event attributes and "javascript:" links). Comments
// hold no references; neither do the texts of title, textarea, xmp, noframes and
// noembed, which the engine never reads as markup. Attribute values have their character
// references decoded, as the engine reads them.
//
// A literal path in a script is a whole string literal (not joined to another with "+")
// with no spaces or markup, whose path ends in the extension of a web file (".htm",
// ".css", ".gif" ...): "help/index.htm" is one, "index" + n + ".htm" is none. Script files
// are not read for them: what their relative paths are measured from is the page that
// runs them, which the file does not know.
//
// In a style sheet: url() and @import, outside comments and other strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw::authoring {

// Where a reference was found: decides which reports it can give and whether it leads
// the reader to the page it names.
enum class RefSource : std::uint8_t {
    Link,       // a or area href: followed by the reader
    Frame,      // frame or iframe src: shown in the page
    Refresh,    // META refresh: the page goes there
    Object,     // object data: shown in the page
    FormAction, // form action, button formaction
    Script,     // a literal path in a script
    Fetched,    // fetched with the page: img, script, embed ... src; a style sheet or icon
    Metadata,   // link href the engine does not fetch (next, canonical, alternate ...)
    Style,      // url() or @import in a style sheet, style element or style attribute
    Base,       // base href: later relative references are measured from it
};

struct FoundLink {
    std::uint32_t Line = 0; // 1-based line of the text the reference stands on
    RefSource Source = RefSource::Link;
    std::string Target; // as written, character references decoded, trimmed
};

// The references of a page, in text order.
std::vector<FoundLink> ScanPageLinks(std::string_view page);

// The references of a style sheet whose first line is `firstLine`, in text order.
std::vector<FoundLink> ScanStyleLinks(std::string_view css, std::uint32_t firstLine = 1);

// The literal paths of a script whose first line is `firstLine`.
std::vector<FoundLink> ScanScriptLinks(std::string_view script, std::uint32_t firstLine = 1);

// True for a style sheet the compile reads for references (".css", any case).
bool IsStyleSheet(std::string_view name);

} // namespace fw::authoring
