/*
 * Reads a page's print header and footer from its META name and content pairs. kCollectMetaScript
 * gathers the pairs in the page. ReadPrintMeta picks the two names and cleans each text with
 * PrintLine.
 */
#include "reader/PrintHeader.h"

#include "core/CaseFold.h"
#include "core/PathOps.h"
#include "core/Utf8.h"

namespace fw::reader {

namespace {

constexpr std::string_view kHeaderName = "FolioweaverPrintHeader";
constexpr std::string_view kFooterName = "FolioweaverPrintFooter";

std::string PrintLine(std::string_view content) {
    std::string line(content);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    line = Trim(line);
    return std::string(CutToBytes(line, kMaxPrintTextBytes));
}

} // namespace

PrintTexts ReadPrintMeta(std::span<const MetaElement> elements) {
    PrintTexts texts;
    for (const MetaElement& e : elements) {
        // No break: a later element of the same name overwrites an earlier one.
        if (SameTextIgnoreCase(e.name, kHeaderName))
            texts.header = PrintLine(e.content);
        else if (SameTextIgnoreCase(e.name, kFooterName))
            texts.footer = PrintLine(e.content);
    }
    return texts;
}

// A missing attribute becomes '', so every pair holds two strings.
const std::string_view kCollectMetaScript =
    "Array.prototype.map.call(document.getElementsByTagName('meta'), function (m) {"
    " return [m.getAttribute('name') || '', m.getAttribute('content') || '']; })";

} // namespace fw::reader
