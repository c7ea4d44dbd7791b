#include "content/PageCharset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace fw::content {

namespace {

constexpr size_t kPrescanBytes = 1024;
constexpr size_t kMaxCharsetName = 40;

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
           c == ':';
}

// Length of the UTF-8 sequence that starts `text` (its code point in `codePoint`), or 0
// when the bytes are not one.
size_t Utf8Sequence(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || length > text.size()) return 0;
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kLeast[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

struct IconvCloser {
    void operator()(iconv_t* cd) const {
        iconv_close(*cd);
        delete cd;
    }
};

} // namespace

std::string DeclaredCharset(std::string_view page) {
    std::string head(page.substr(0, std::min(page.size(), kPrescanBytes)));
    std::transform(head.begin(), head.end(), head.begin(), Lower);
    const auto skipBlanks = [&head](size_t at) {
        while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at])))
            ++at;
        return at;
    };
    for (size_t at = head.find("charset"); at != std::string::npos;
         at = head.find("charset", at + 1)) {
        size_t from = skipBlanks(at + 7);
        if (from >= head.size() || head[from] != '=') continue;
        from = skipBlanks(from + 1);
        while (from < head.size() && (head[from] == '"' || head[from] == '\''))
            ++from;
        size_t to = from;
        while (to < head.size() && to - from < kMaxCharsetName && NameChar(head[to]))
            ++to;
        if (to > from) return head.substr(from, to - from);
    }
    return {};
}

bool IsUtf8Compatible(std::string_view charset) {
    return charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii" ||
           charset == "ascii";
}

std::string Utf8ToCharset(std::string_view utf8, const std::string& charset) {
    if (IsUtf8Compatible(charset)) return std::string(utf8);
    const iconv_t opened = iconv_open(charset.c_str(), "UTF-8");
    if (opened == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
    std::unique_ptr<iconv_t, IconvCloser> cd(new iconv_t(opened));
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t codePoint = 0;
        const size_t length = Utf8Sequence(utf8, codePoint);
        if (length == 0) {
            out.push_back(utf8.front());
            utf8.remove_prefix(1);
            continue;
        }
        // One character at a time, so that one the set lacks becomes its reference.
        char in[4];
        std::copy_n(utf8.data(), length, in);
        char buffer[16];
        char* inPtr = in;
        size_t inLeft = length;
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(*cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            iconv(*cd, nullptr, nullptr, nullptr, nullptr);
            out += "&#" + std::to_string(static_cast<uint32_t>(codePoint)) + ";";
        } else {
            out.append(buffer, outPtr);
        }
        utf8.remove_prefix(length);
    }
    // A character set with shift states ends in its initial state.
    char buffer[16];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(*cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1))
        out.append(buffer, outPtr);
    return out;
}

std::string CharsetToUtf8(std::string_view text, const std::string& charset) {
    if (IsUtf8Compatible(charset)) return std::string(text);
    const iconv_t opened = iconv_open("UTF-8", charset.c_str());
    if (opened == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::unique_ptr<iconv_t, IconvCloser> cd(new iconv_t(opened));
    std::string out;
    std::string input(text);
    char* inPtr = input.data();
    size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(*cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr);
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // No character of the set (or cut short): the byte passes as it is.
            out.push_back(*inPtr++);
            --inLeft;
            iconv(*cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace fw::content
