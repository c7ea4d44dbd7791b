#include "core/PathOps.h"

#include "core/CaseFold.h"

#include <algorithm>
#include <array>

namespace fw {

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::size_t p = s.find(from);
    while (p != std::string::npos) {
        s.replace(p, from.size(), to);
        p = s.find(from, p + to.size());
    }
}

// Position of a folder step ("../" or "./") that starts a path component.
std::size_t FindStep(const std::string& s, std::string_view step) {
    std::size_t p = s.find(step);
    while (p != std::string::npos && p > 0 && s[p - 1] != '/')
        p = s.find(step, p + 1);
    return p;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

std::string StripControlChars(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n' && c != '\t') out += c;
    return out;
}

std::string NormalisePath(std::string_view in) {
    std::string s = StripControlChars(in);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEscapes{{
        {"%20", " "},
        {"%22", "\""},
        {"%2F", "/"},
        {"|", ":"},
        {"%5F", "_"},
    }};
    for (const auto& [from, to] : kEscapes)
        ReplaceAll(s, from, to);
    for (char& c : s)
        if (c == '\\') c = '/';
    // Folder steps are resolved in the path alone (no escape above makes a "?" or "#").
    const std::string rest = s.substr(LinkPathLength(s));
    s.resize(s.size() - rest.size());

    // "folder/../" goes away together with the folder before it.
    for (std::size_t p = FindStep(s, "../"); p != std::string::npos; p = FindStep(s, "../")) {
        std::size_t j = std::string::npos;
        for (std::size_t k = p >= 2 ? p - 1 : 0; k-- > 0;) {
            if (s[k] == '/') {
                j = k;
                break;
            }
        }
        if (j != std::string::npos) {
            s.erase(j + 1, p + 3 - (j + 1));
        } else if (p == 0) {
            s.erase(0, 3);
        } else {
            // The step follows the first component. A root ("", a drive "c:", the scheme
            // "fv32pp:") stays: ".." at the root is the root. A folder name goes with it.
            const std::string_view first(s.data(), p - 1);
            if (first.empty() || first.back() == ':')
                s.erase(p, 3);
            else
                s.erase(0, p + 3);
        }
    }
    for (std::size_t p = FindStep(s, "./"); p != std::string::npos; p = FindStep(s, "./"))
        s.erase(p, 2);
    return s + rest;
}

std::size_t LinkPathLength(std::string_view link) {
    return std::min(link.find_first_of("?#"), link.size());
}

std::string StripQueryAndFragment(std::string_view link) {
    return std::string(link.substr(0, LinkPathLength(link)));
}

bool IsContentOrScriptUrl(std::string_view s) {
    return s.starts_with(kContentScheme) || StartsWithIgnoreCase(s, "javascript");
}

std::string StripScheme(std::string_view s) {
    return s.size() > kContentScheme.size() ? std::string(s.substr(kContentScheme.size()))
                                            : std::string();
}

std::string StripFragment(std::string_view s) {
    return std::string(s.substr(0, s.find('#')));
}

std::string Unquote(std::string_view s) {
    if (s.empty() || s.front() != '"') return std::string(s);
    if (s.size() < 2) return std::string();
    return std::string(s.substr(1, s.size() - 2));
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

CommandParts SplitCommand(std::string_view s) {
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') {
            quoted = !quoted;
        } else if (s[i] == ' ' && !quoted) {
            return {Unquote(s.substr(0, i)), Trim(s.substr(i + 1))};
        }
    }
    return {Unquote(s), std::string()};
}

std::string StripTrailingSeparator(std::string_view s) {
    if (!s.empty() && IsSeparator(s.back())) s.remove_suffix(1);
    return std::string(s);
}

bool IsScriptOrServerLink(std::string_view s) {
    if (StartsWithIgnoreCase(s, "javascript:") || StartsWithIgnoreCase(s, "vbscript:")) return true;
    const std::string_view path = s.substr(0, LinkPathLength(s));
    return EndsWithIgnoreCase(path, ".dll") || EndsWithIgnoreCase(path, ".cgi");
}

std::string_view FileExtension(std::string_view name) {
    for (std::size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '.') return name.substr(i);
        if (IsSeparator(c) || c == ':') break;
    }
    return {};
}

std::size_t ProgramLinkMarker(std::string_view s) {
    if (s.starts_with('>')) return 1;
    if (s.size() >= 3 && s[0] == '%' && s[1] == '3' && (s[2] == 'e' || s[2] == 'E')) return 3;
    return 0;
}

std::string_view FileNamePart(std::string_view path) {
    const std::size_t p = path.find_last_of("/\\");
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

std::string_view FolderPart(std::string_view path) {
    const std::size_t p = path.find_last_of("/\\");
    return p == std::string_view::npos ? std::string_view() : path.substr(0, p);
}

bool IsPage(std::string_view name) {
    return SameTextIgnoreCase(FileExtension(name).substr(0, 4), ".htm");
}

bool ShouldCompress(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kStoreUnchanged{
        ".jpg", ".gif",  ".avi", ".wav", ".mpg", ".mpeg",
        ".tif", ".tiff", ".rm",  ".ram", ".ra",  ".pdf"};
    const std::string_view ext = FileExtension(name);
    for (std::string_view e : kStoreUnchanged)
        if (SameTextIgnoreCase(ext, e)) return false;
    return true;
}

} // namespace fw
