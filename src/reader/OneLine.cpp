#include "reader/OneLine.h"

#include "core/Utf8.h"

namespace fw::reader {

namespace {

bool Blank(char32_t code) {
    return code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) || code == ' ' ||
           code == 0xa0 || code == 0x2028 || code == 0x2029 || code == 0x3000 ||
           (code >= 0x2000 && code <= 0x200b);
}

} // namespace

std::string OneLine(std::string_view text, std::size_t limit) {
    std::string line;
    bool space = false;
    // Walked only as far as the limit needs: a huge text costs no more than a short one.
    for (std::size_t i = 0; i < text.size() && line.size() <= limit;) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(text.substr(i), code);
        if (length == 0) {
            ++i;
            continue;
        }
        if (Blank(code)) {
            space = !line.empty();
        } else {
            if (space) line += ' ';
            space = false;
            line.append(text.substr(i, length));
        }
        i += length;
    }
    std::string cut(CutToBytes(line, limit));
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut;
}

} // namespace fw::reader
