#include "serve/SearchResults.h"

#include "core/Utf8.h"

namespace fw::serve {

std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const size_t n = Utf8SequenceLength(text.substr(i), code);
        if (n == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text.substr(i, n));
        } else {
            const char c = text[i];
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 15];
                    out += kHex[c & 15];
                } else {
                    out += c;
                }
            }
        }
        i += n;
    }
    out += '"';
    return out;
}

std::string SearchResultsJson(const std::vector<ServedHit>& hits) {
    std::string out = "[";
    for (size_t i = 0; i < hits.size(); ++i) {
        if (i) out += ",\n ";
        out += "{\"name\": " + JsonString(hits[i].name) +
               ", \"title\": " + JsonString(hits[i].title) + "}";
    }
    out += "]\n";
    return out;
}

} // namespace fw::serve
