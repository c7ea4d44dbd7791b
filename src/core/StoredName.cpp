#include "core/StoredName.h"

#include <algorithm>

namespace fw {

namespace {
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}
} // namespace

bool IsUsableName(std::string_view name) {
    return !name.empty() &&
           std::none_of(name.begin(), name.end(), [](char c) { return IsControl(c); });
}

std::string EscapeControls(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (IsControl(c)) {
            escape(c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // A C1 control written in UTF-8: terminals take U+009B as ESC [.
            escape(c);
            escape(next);
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

} // namespace fw
