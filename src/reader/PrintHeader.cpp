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
        if (SameTextIgnoreCase(e.name, kHeaderName))
            texts.header = PrintLine(e.content);
        else if (SameTextIgnoreCase(e.name, kFooterName))
            texts.footer = PrintLine(e.content);
    }
    return texts;
}

const std::string_view kCollectMetaScript =
    "Array.prototype.map.call(document.getElementsByTagName('meta'), function (m) {"
    " return [m.getAttribute('name') || '', m.getAttribute('content') || '']; })";

std::string JavaScriptString(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&') {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            // U+2028 and U+2029 end a line inside older scripts' string literals.
            out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += char(c);
        }
    }
    out += '"';
    return out;
}

std::string PrintDecorationScript(const PrintTexts& texts) {
    // The lines live in a closed shadow root, so the page's style sheets and scripts do
    // not reach them; position: fixed repeats them on every printed page, over the top and
    // bottom edge of the page's content area (on a white ground, so they stay readable).
    return "(function (header, footer) {"
           " var id = 'fw-print-decoration';"
           " var old = document.getElementById(id);"
           " if (old) old.remove();"
           " if (!header && !footer) return;"
           " var host = document.createElement('div');"
           " host.id = id;"
           " host.setAttribute('style', 'display: block !important');"
           " var root = host.attachShadow({mode: 'closed'});"
           " var style = document.createElement('style');"
           " style.textContent = '@media screen { .line { display: none; } }"
           " .line { position: fixed; left: 0; right: 0; margin: 0; padding: 0;"
           " font: 9pt sans-serif; color: #000; background: #fff; white-space: pre;"
           " overflow: hidden; text-overflow: ellipsis; }"
           " .header { top: 0; } .footer { bottom: 0; }';"
           " root.appendChild(style);"
           " [['header', header], ['footer', footer]].forEach(function (part) {"
           "  if (!part[1]) return;"
           "  var line = document.createElement('div');"
           "  line.className = 'line ' + part[0];"
           "  line.textContent = part[1];"
           "  root.appendChild(line);"
           " });"
           " (document.body || document.documentElement).appendChild(host);"
           "})(" +
           JavaScriptString(texts.header) + ", " + JavaScriptString(texts.footer) + ");";
}

const std::string_view kRemovePrintDecorationScript =
    "(function () { var old = document.getElementById('fw-print-decoration');"
    " if (old) old.remove(); })();";

} // namespace fw::reader
