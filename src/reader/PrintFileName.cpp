/*
 * Builds a PDF file name from a page title. SafeStem walks the text one UTF-8 character at a time,
 * collapses white space, replaces characters a file name cannot hold with '_', trims dots and
 * spaces, and cuts the stem to fit. PdfFileName tries the title, then the fallback, then "page",
 * and appends ".pdf".
 */
#include "reader/PrintFileName.h"

#include "core/Utf8.h"

#include <string_view>

namespace fw::reader {

namespace {

constexpr std::string_view kSuffix = ".pdf";
// The whole name, ".pdf" included, fits 255 bytes, so the stem keeps at most 251.
constexpr std::size_t kMaxNameBytes = 255;

std::string SafeStem(std::string_view text) {
    std::string out;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(text.substr(i), code);
        // A byte that is not UTF-8 stands alone and is replaced.
        const bool valid = length != 0;
        if (!valid) code = 0xFFFD;
        const std::string_view character = text.substr(i, valid ? length : 1);
        i += character.size();
        // Only these blanks collapse; other Unicode spaces are kept as they are.
        if (code == ' ' || code == '\t' || code == '\n' || code == '\r' || code == 0x3000) {
            // A blank before any text sets nothing, and a trailing run never emits its space.
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        // Each offending character becomes one '_': "a/b" gives "a_b".
        if (!valid || code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) ||
            (code < 0x80 &&
             std::string_view("/\\:*?\"<>|").find(char(code)) != std::string_view::npos))
            out += '_';
        else
            out += character;
    }
    // No leading dot (a hidden file) and no trailing dot or space.
    const std::size_t first = out.find_first_not_of(". ");
    // A stem of only dots and spaces, such as "...", is empty, so the caller tries the fallback.
    if (first == std::string::npos) return {};
    out.erase(0, first);
    // Cutting can leave a dot or space at the end, which is why the trim below runs after the cut.
    out = std::string(CutToBytes(out, kMaxNameBytes - kSuffix.size()));
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    return out;
}

} // namespace

std::string PdfFileName(std::string_view title, std::string_view fallback) {
    std::string stem = SafeStem(title);
    if (stem.empty()) stem = SafeStem(fallback);
    if (stem.empty()) stem = "page";
    return stem + std::string(kSuffix);
}

} // namespace fw::reader
