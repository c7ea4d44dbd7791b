#include "core/Entities.h"

#include <array>
#include <cstdint>

namespace fw {

namespace {

struct Entity {
    std::string_view name;
    std::uint8_t code;
};

// The names in table order. "lt" and "gt" are placeholders (see FindText); 170, 172 and
// 186 have no name, and 168, 175, 185 go by "die", "macron" and "supl".
constexpr std::array<Entity, 97> kEntities{{
    {"lt", 1},       {"gt", 2},       {"amp", 38},     {"quot", 34},    {"nbsp", 160},
    {"shy", 173},    {"Agrave", 192}, {"agrave", 224}, {"Aacute", 193}, {"aacute", 225},
    {"Acirc", 194},  {"acirc", 226},  {"Atilde", 195}, {"atilde", 227}, {"Auml", 196},
    {"auml", 228},   {"Aring", 197},  {"aring", 229},  {"AElig", 198},  {"aelig", 230},
    {"Ccedil", 199}, {"ccedil", 231}, {"Egrave", 200}, {"egrave", 232}, {"Eacute", 201},
    {"eacute", 233}, {"Ecirc", 202},  {"ecirc", 234},  {"Euml", 203},   {"euml", 235},
    {"Igrave", 204}, {"igrave", 236}, {"Iacute", 205}, {"iacute", 237}, {"Icirc", 206},
    {"icirc", 238},  {"Iuml", 207},   {"iuml", 239},   {"ETH", 208},    {"eth", 240},
    {"Ntilde", 209}, {"ntilde", 241}, {"Ograve", 210}, {"ograve", 242}, {"Oacute", 211},
    {"oacute", 243}, {"Ocirc", 212},  {"ocirc", 244},  {"Otilde", 213}, {"otilde", 245},
    {"Ouml", 214},   {"ouml", 246},   {"Oslash", 216}, {"oslash", 248}, {"Ugrave", 217},
    {"ugrave", 249}, {"Uacute", 218}, {"uacute", 250}, {"Ucirc", 219},  {"ucirc", 251},
    {"Uuml", 220},   {"uuml", 252},   {"Yacute", 221}, {"yacute", 253}, {"THORN", 222},
    {"thorn", 254},  {"szlig", 223},  {"yuml", 255},   {"iexcl", 161},  {"cent", 162},
    {"pound", 163},  {"curren", 164}, {"yen", 165},    {"brvbar", 166}, {"sect", 167},
    {"die", 168},    {"copy", 169},   {"laquo", 171},  {"reg", 174},    {"macron", 175},
    {"deg", 176},    {"plusmn", 177}, {"sup2", 178},   {"sup3", 179},   {"acute", 180},
    {"micro", 181},  {"para", 182},   {"middot", 183}, {"cedil", 184},  {"supl", 185},
    {"raquo", 187},  {"frac14", 188}, {"frac12", 189}, {"frac34", 190}, {"iquest", 191},
    {"times", 215},  {"divide", 247},
}};

void AppendCode(std::string& out, char32_t c) {
    if (c < 0x80)
        out += static_cast<char>(c);
    else
        out += EncodeUtf8(c);
}

} // namespace

std::string EncodeUtf8(char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

int EntityCode(std::string_view name) {
    for (const auto& e : kEntities)
        if (e.name == name) return e.code;
    return -1;
}

int EntityCount() {
    return static_cast<int>(kEntities.size());
}

std::optional<EntityReference> ReadEntityReference(std::string_view s, std::size_t amp) {
    const std::size_t i = amp + 1;
    if (i > s.size()) return std::nullopt;
    const std::size_t semi = s.substr(i, kEntityReach).find(';');
    if (semi == std::string_view::npos) return std::nullopt;
    const std::string_view name = s.substr(i, semi);
    const std::size_t end = i + semi + 1;
    if (!name.empty() && name.front() == '#') {
        const std::string_view digits = name.substr(1);
        char32_t code = 0;
        bool number = !digits.empty();
        for (char c : digits) {
            if (c < '0' || c > '9') {
                number = false;
                break;
            }
            code = code * 10 + char32_t(c - '0');
        }
        return EntityReference{number ? code : U' ', end};
    }
    if (const int code = EntityCode(name); code >= 0) return EntityReference{char32_t(code), end};
    return std::nullopt;
}

std::string DecodeEntities(std::string_view s) {
    std::size_t amp = s.find('&');
    if (amp == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (amp != std::string_view::npos) {
        out.append(s.substr(i, amp - i));
        if (const auto ref = ReadEntityReference(s, amp)) {
            AppendCode(out, ref->code);
            i = ref->end;
        } else {
            out += '&'; // only the "&" is copied and copying goes on after it
            i = amp + 1;
        }
        amp = s.find('&', i);
    }
    out.append(s.substr(i));
    return out;
}

std::string DisplayText(std::string_view s) {
    std::string text = DecodeEntities(s);
    for (char& c : text) {
        if (c == kLtPlaceholder) c = '<';
        if (c == kGtPlaceholder) c = '>';
    }
    return text;
}

} // namespace fw
