#include "content/ContentUrl.h"

#include "content/ErrorPage.h"
#include "core/CaseFold.h"
#include "core/FilesBeside.h"
#include "core/PathOps.h"

namespace fw::content {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The link text after the scheme prefix and the program-link marker.
std::optional<std::string_view> ProgramPart(std::string_view url) {
    if (!url.starts_with(kSchemePrefix)) return std::nullopt;
    const std::string_view rest = url.substr(kSchemePrefix.size());
    const size_t marker = ProgramLinkMarker(rest);
    if (marker == 0) return std::nullopt;
    return rest.substr(marker);
}

} // namespace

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

std::string MakeContentUrl(std::string_view path) {
    std::string url(kSchemePrefix);
    url += path;
    return url;
}

std::string EscapeUrlPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == '?')
            out += "%3F";
        else if (c == '#')
            out += "%23";
        else
            out += c;
    }
    return out;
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

std::vector<std::string> RequestCandidates(const std::string& requested,
                                           const std::string& mainPage, bool presentation) {
    std::string path = requested;
    if (path.ends_with('/')) path += FileNamePart(mainPage);
    std::vector<std::string> list{path};
    if (presentation && path.size() > 3 && path[0] == '/' && path[2] == ':' && path[3] == '/')
        list.push_back(path.substr(1));
    const std::string_view mainFolder = FolderPart(mainPage);
    const std::string folder = mainFolder.empty() ? std::string() : std::string(mainFolder) + "/";
    if (!folder.empty() && path.starts_with('/') && !StartsWithIgnoreCase(path, folder))
        list.push_back(folder + path.substr(1));
    return list;
}

bool IsProgramLink(std::string_view url) {
    return ProgramPart(url).has_value();
}

std::optional<ProgramLink> ResolveProgramLink(std::string_view url, std::string_view ebookFolder) {
    std::optional<std::string_view> part = ProgramPart(url);
    if (!part || ebookFolder.empty()) return std::nullopt;
    // The link's query and fragment name no part of the program or its parameters (a "?"
    // or "#" of the command is written escaped). The program path is split off first and
    // normalised only below the folder, so that its "../" steps are measured from the
    // folder.
    const std::string_view commandText = part->substr(0, LinkPathLength(*part));
    CommandParts command =
        SplitCommand(StripControlChars(PercentDecode(commandText.substr(0, 255))));
    if (command.path.empty()) return std::nullopt;

    std::string folder = StripTrailingSeparator(ebookFolder) + "/";
    std::string program = NormalisePath(folder + command.path);
    // "../" steps may climb out of the eBook's folder; only programs inside it start.
    if (!program.starts_with(folder) || program.size() == folder.size()) return std::nullopt;
    // So may a symbolic link inside it: the program started is the real file, checked
    // against the rules of files beside an eBook (nothing hidden, not the settings store,
    // nothing from "/" or a home folder).
    std::optional<std::string> real =
        RealPathBesideEBook(folder, std::string_view(program).substr(folder.size()));
    if (!real) return std::nullopt;

    ProgramLink link;
    link.program = *real;
    link.parameters = std::move(command.parameters);
    link.folder = std::string(FolderPart(link.program));
    return link;
}

std::string LocationTitle(std::string_view url, std::string_view sourceRoot) {
    if (!url.starts_with(kSchemePrefix)) return std::string(url);
    const std::string path = RequestPath(url);
    if (path.empty()) return std::string(url);
    std::string title =
        sourceRoot.empty() ? std::string(FileNamePart(path)) : ShownName(path, sourceRoot);
    if (title.empty()) title = path; // a folder
    // No control character reaches the title bar.
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    return title;
}

} // namespace fw::content
