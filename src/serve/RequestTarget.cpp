#include "serve/RequestTarget.h"

#include "core/Utf8.h"

namespace fw::serve {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// One path segment decoded; an error text when it is not acceptable.
std::optional<std::string> DecodeSegment(std::string_view raw, std::string& error) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '\\') {
            error = "a backslash in the path";
            return std::nullopt;
        }
        if (IsControl(c) || c == ' ') {
            error = "a control character or space in the path";
            return std::nullopt;
        }
        if (c != '%') {
            out += static_cast<char>(c);
            continue;
        }
        if (i + 2 >= raw.size() || HexValue(raw[i + 1]) < 0 || HexValue(raw[i + 2]) < 0) {
            error = "a broken percent escape in the path";
            return std::nullopt;
        }
        const unsigned char d =
            static_cast<unsigned char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
        i += 2;
        if (IsControl(d)) {
            error = "an escaped control character in the path";
            return std::nullopt;
        }
        if (d == '/' || d == '\\' || d == '.') {
            error = "an escaped separator or dot in the path";
            return std::nullopt;
        }
        out += static_cast<char>(d);
    }
    if (out == "." || out == "..") {
        error = "a \".\" or \"..\" step in the path";
        return std::nullopt;
    }
    if (!IsValidUtf8(out)) {
        error = "a path that is not UTF-8";
        return std::nullopt;
    }
    return out;
}

// A query name or value: "+" a space, escapes decoded. Nothing for a broken escape or a
// zero byte.
std::optional<std::string> DecodeQueryPart(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '+') {
            c = ' ';
        } else if (c == '%') {
            if (i + 2 >= raw.size() || HexValue(raw[i + 1]) < 0 || HexValue(raw[i + 2]) < 0)
                return std::nullopt;
            c = static_cast<char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        out += c;
    }
    return out;
}

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

std::string Escape(std::string_view s, std::string_view alsoSafe, bool plusForSpace) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (Unreserved(c) || (c != 0 && alsoSafe.find(ch) != std::string_view::npos)) {
            out += ch;
        } else if (plusForSpace && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

std::optional<std::string> RequestTarget::Field(std::string_view name) const {
    for (const auto& [n, v] : query)
        if (n == name) return v;
    return std::nullopt;
}

std::string RequestTarget::PathFrom(size_t from) const {
    std::string path;
    for (size_t i = from; i < segments.size(); ++i) {
        if (i > from) path += '/';
        path += segments[i];
    }
    if (folder && from < segments.size()) path += '/';
    return path;
}

TargetParse ParseRequestTarget(std::string_view raw) {
    TargetParse parse;
    if (raw.empty() || raw.front() != '/') {
        parse.error = "the request target is not a path";
        return parse;
    }
    const size_t queryAt = raw.find('?');
    std::string_view path = raw.substr(0, queryAt);
    std::string_view query =
        queryAt == std::string_view::npos ? std::string_view() : raw.substr(queryAt + 1);
    if (const size_t hash = query.find('#'); hash != std::string_view::npos)
        query = query.substr(0, hash);
    if (path.find('#') != std::string_view::npos) {
        parse.error = "a fragment in the request target";
        return parse;
    }
    RequestTarget target;
    path.remove_prefix(1);
    if (!path.empty() && path.back() == '/') {
        target.folder = true;
        path.remove_suffix(1);
    }
    if (!path.empty()) {
        size_t start = 0;
        while (true) {
            const size_t slash = path.find('/', start);
            const std::string_view raw_segment = path.substr(
                start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            if (raw_segment.empty()) {
                parse.error = "an empty step (\"//\") in the path";
                return parse;
            }
            std::optional<std::string> segment = DecodeSegment(raw_segment, parse.error);
            if (!segment) return parse;
            target.segments.push_back(std::move(*segment));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
    } else if (target.folder) {
        parse.error = "an empty step (\"//\") in the path";
        return parse;
    }
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view field = query.substr(0, amp);
        if (!field.empty()) {
            const size_t eq = field.find('=');
            std::optional<std::string> name = DecodeQueryPart(field.substr(0, eq));
            std::optional<std::string> value = DecodeQueryPart(
                eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1));
            if (!name || !value) {
                parse.error = "a broken escape or a zero byte in the query";
                return parse;
            }
            target.query.emplace_back(std::move(*name), std::move(*value));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    parse.target = std::move(target);
    return parse;
}

std::string EscapeSegment(std::string_view segment) {
    return Escape(segment, "!$&'()*+,;=:@", false);
}

std::string EscapePath(std::string_view path) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        out += EscapeSegment(path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

std::string EscapeQueryValue(std::string_view value) {
    return Escape(value, "", true);
}

} // namespace fw::serve
