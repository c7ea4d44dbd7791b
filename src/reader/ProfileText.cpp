#include "reader/ProfileText.h"

#include "core/Utf8.h"

#include <cerrno>
#include <iconv.h>
#include <string_view>

namespace fw::reader {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// `bytes` converted from `encoding` to UTF-8 with glibc's iconv; a sequence that cannot be
// converted becomes U+FFFD and the conversion goes on after its first byte (after its
// first unit of `unit` bytes).
std::string Convert(std::span<const std::uint8_t> bytes, const char* encoding, std::size_t unit) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.append(kReplacement);
        return out;
    }
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ: a sequence the encoding does not have; EINVAL: cut short at the end.
        out.append(kReplacement);
        const std::size_t skip = std::min(unit, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    }
    iconv_close(cd);
    return out;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::string_view(reinterpret_cast<const char*>(bytes.data()), prefix.size()) == prefix;
}

} // namespace

ProfileText DecodeProfileText(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        bytes = bytes.subspan(3);
    else if (StartsWith(bytes, "\xFF\xFE"))
        return {Convert(bytes.subspan(2), "UTF-16LE", 2), "UTF-16LE"};
    else if (StartsWith(bytes, "\xFE\xFF"))
        return {Convert(bytes.subspan(2), "UTF-16BE", 2), "UTF-16BE"};
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (IsValidUtf8(text)) return {std::string(text), "UTF-8"};
    return {Convert(bytes, "GB18030", 1), "GB18030"};
}

} // namespace fw::reader
