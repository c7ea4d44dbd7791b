#include "content/ContentUrl.h"

#include "core/CaseFold.h"
#include "core/FolderContainment.h"
#include "core/PathOps.h"

#include <array>

namespace fw::content {

namespace {

constexpr std::array<std::string_view, 18> kParseActionNames = {
    "PARSE_FILLER",       "PARSE_CANONICALIZE",    "PARSE_FRIENDLY",      "PARSE_SECURITY_URL",
    "PARSE_ROOTDOCUMENT", "PARSE_DOCUMENT",        "PARSE_ANCHOR",        "PARSE_ENCODE",
    "PARSE_DECODE",       "PARSE_PATH_FROM_URL",   "PARSE_URL_FROM_PATH", "PARSE_MIME",
    "PARSE_SERVER",       "PARSE_SCHEMA",          "PARSE_SITE",          "PARSE_DOMAIN",
    "PARSE_LOCATION",     "PARSE_SECURITY_DOMAIN",
};

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The link text after the scheme prefix when it starts a program: after ">" or "%3e".
std::optional<std::string_view> ProgramPart(std::string_view url) {
    if (!url.starts_with(kSchemePrefix)) return std::nullopt;
    std::string_view rest = url.substr(kSchemePrefix.size());
    if (rest.starts_with('>')) return rest.substr(1);
    if (rest.size() >= 3 && rest[0] == '%' && rest[1] == '3' && (rest[2] == 'e' || rest[2] == 'E'))
        return rest.substr(3);
    return std::nullopt;
}

} // namespace

std::string MakeContentUrl(std::string_view path) {
    std::string url(kSchemePrefix);
    url += path;
    return url;
}

std::string_view FolderOf(std::string_view path) {
    size_t last = path.find_last_of("/\\");
    return last == std::string_view::npos ? std::string_view{} : path.substr(0, last + 1);
}

std::string_view FileNameOf(std::string_view path) {
    size_t last = path.find_last_of("/\\");
    return last == std::string_view::npos ? path : path.substr(last + 1);
}

std::string CombineUrl(std::string_view base, std::string_view relative,
                       std::string_view currentDocument) {
    if (relative.empty()) return {};

    std::string result;
    const bool anchor = relative.front() == '#';
    if (!anchor && relative.substr(0, 12).find(':') != std::string_view::npos) {
        result = relative; // absolute, of any scheme
    } else {
        std::string rel(relative), b(base);
        for (char& c : rel)
            if (c == '\\') c = '/';
        for (char& c : b)
            if (c == '\\') c = '/';

        std::string basePart;
        if (anchor) {
            basePart = StripFragment(b); // the base's own anchor gives way to the new one
        } else {
            size_t last = b.find_last_of("/:");
            basePart = last == std::string::npos ? std::string{} : b.substr(0, last + 1);
        }
        if (rel.front() == '/') {
            rel.erase(0, 1);
            basePart = MakeContentUrl(FolderOf(currentDocument));
        }
        if (rel.starts_with(">") || rel.starts_with("%3e"))
            result = MakeContentUrl(rel);
        else
            result = basePart + rel;
        if (IsSeparator(result.back())) result += FileNameOf(currentDocument);
    }

    result = NormalisePath(result);
    // A file URL becomes a plain path: file:///home/ann/a.htm gives /home/ann/a.htm.
    if (result.size() >= 8 && StartsWithIgnoreCase(result, "file:///")) result.erase(0, 7);
    return result;
}

std::string ParseActionName(int action) {
    if (action >= 0 && action < static_cast<int>(kParseActionNames.size()))
        return std::string(kParseActionNames[action]);
    return std::to_string(action);
}

std::optional<std::string> ParseUrl(std::string_view, int action) {
    if (action == static_cast<int>(ParseAction::SecurityUrl))
        return "http://" + std::string(kSecurityHost) + "/";
    if (action == static_cast<int>(ParseAction::SecurityDomain)) return std::string(kSecurityHost);
    return std::nullopt;
}

std::string RequestPath(std::string_view url) {
    if (!url.starts_with(kSchemePrefix)) return {};
    std::string_view rest = url.substr(kSchemePrefix.size());
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path = PercentDecode(rest);
    // No file name holds a zero byte; file functions would stop reading the name there.
    if (path.find('\0') != std::string::npos) return {};
    return NormalisePath(path);
}

bool IsProgramLink(std::string_view url) {
    return ProgramPart(url).has_value();
}

std::optional<ProgramLink> ResolveProgramLink(std::string_view url, std::string_view ebookFolder) {
    std::optional<std::string_view> part = ProgramPart(url);
    if (!part || ebookFolder.empty()) return std::nullopt;
    // The program path is split off first and normalised only below the folder, so that
    // its "../" steps are measured from the folder.
    CommandParts command = SplitCommand(StripControlChars(PercentDecode(part->substr(0, 255))));
    if (command.path.empty()) return std::nullopt;

    std::string folder = StripTrailingBackslash(ebookFolder) + "/";
    std::string program = NormalisePath(folder + command.path);
    // "../" steps may climb out of the eBook's folder; only programs inside it start.
    if (!program.starts_with(folder) || program.size() == folder.size()) return std::nullopt;
    // So may a symbolic link inside it: the program started is the real file, checked.
    std::optional<std::string> real = RealPathInside(folder, program);
    if (!real) return std::nullopt;

    ProgramLink link;
    link.program = *real;
    link.parameters = std::move(command.parameters);
    link.folder = StripTrailingBackslash(FolderOf(link.program));
    return link;
}

} // namespace fw::content
