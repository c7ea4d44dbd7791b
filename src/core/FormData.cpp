#include "core/FormData.h"

#include <algorithm>

namespace fw {

std::uint32_t HexToInt(std::string_view s) {
    std::uint32_t v = 0;
    for (char c : s) {
        std::uint32_t d;
        if (c >= '0' && c <= '9')
            d = std::uint32_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = std::uint32_t(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            d = std::uint32_t(c - 'a' + 10);
        else
            throw ConvertError("Illegal character in hex string");
        v = v << 4 | d;
    }
    return v;
}

std::string UrlDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            const std::string_view digits = s.substr(i + 1, 2);
            out += static_cast<char>(HexToInt(digits) & 0xFF);
            i += digits.size();
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::pair<std::string, std::string>> SplitNameValue(std::string_view s) {
    const std::size_t eq = s.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::make_pair(std::string(s.substr(0, eq)), std::string(s.substr(eq + 1)));
}

void RemoveEmptyValues(std::vector<std::string>& lines) {
    std::erase_if(lines, [](const std::string& line) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return true;
        const std::string_view value = std::string_view(line).substr(eq + 1);
        return value.empty() || value == std::string_view("\0", 1);
    });
}

bool ValidCreditCard(std::string_view s) {
    std::string digits;
    for (char c : s)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.size() < 13) return false;
    if (digits.size() < 16) digits.insert(0, 16 - digits.size(), '0');
    int sum = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        int d = digits[i] - '0';
        if (i % 2 == 0) { // every second digit from the check digit (the 16th) leftwards
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

} // namespace fw
