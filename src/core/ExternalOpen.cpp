#include "core/ExternalOpen.h"

#include "core/CaseFold.h"
#include "core/FilesBeside.h"
#include "core/PathOps.h"

#include <array>
#include <filesystem>
#include <span>

namespace fw {

namespace {

// The types the browser shows in the window itself: the classic set every eBook has
// relied on ("" is a file without an extension) ...
constexpr std::array<std::string_view, 14> kClassicTypes{".htm",  ".html", ".shtml", ".gif", ".jpg",
                                                         ".jpeg", ".png",  ".txt",   "",     ".rm",
                                                         ".ram",  ".ra",   ".tif",   ".tiff"};
// ... and what the engine renders besides under the type the desktop's MIME database
// gives: pictures, markup and feeds, style sheets, scripts and data shown as text, the
// open audio and video formats (played in the window). Types the engine would hand to a
// download instead (.pdf, .csv, .xsl, shell scripts ...) go to the reader's program.
constexpr std::array<std::string_view, 24> kEngineTypes{
    ".svg", ".webp", ".bmp",  ".ico", ".avif", ".jpe",  ".xhtml", ".xht",
    ".xml", ".rss",  ".atom", ".css", ".js",   ".mjs",  ".json",  ".md",
    ".log", ".webm", ".ogv",  ".oga", ".ogg",  ".opus", ".wav",   ".flac"};

bool BrowserShows(std::string_view path) {
    const std::string_view ext = FileExtension(path);
    for (const auto& list : {std::span<const std::string_view>(kClassicTypes),
                             std::span<const std::string_view>(kEngineTypes)})
        for (std::string_view e : list)
            if (SameTextIgnoreCase(ext, e)) return true;
    return false;
}

// The path and parameters of a link (after the scheme): its query and fragment go first,
// they never belong to a file's name or to the parameters. The whole text is the path
// when the split-off path names no stored file (a stored name may hold spaces). A ">"
// path names a file beside the eBook, never a stored one.
CommandParts SplitStoredCommand(std::string_view link, const CatalogNameTest& isCatalogName) {
    const std::string rest = StripQueryAndFragment(link);
    CommandParts parts = SplitCommand(rest);
    if (!parts.path.starts_with(">") && !isCatalogName(FoldCase(parts.path)))
        parts = {rest, std::string()};
    return parts;
}

} // namespace

std::string PathBesideEBook(std::string_view eBookFolder, std::string_view relative) {
    namespace fs = std::filesystem;
    if (eBookFolder.empty()) return {};
    std::string rel(relative);
    for (char& c : rel)
        if (c == '\\') c = '/';
    while (!rel.empty() && rel.front() == '/')
        rel.erase(0, 1);
    const fs::path root = fs::path(std::string(eBookFolder)).lexically_normal();
    const fs::path full = (root / rel).lexically_normal();
    const fs::path inside = full.lexically_relative(root);
    if (rel.empty() || inside.empty() || *inside.begin() == ".." || *inside.begin() == ".")
        return {};
    // A symbolic link inside the folder may still lead out of it, or to a hidden file.
    return RealPathBesideEBook(root.string(), inside.string()).value_or(std::string());
}

bool NeedsExternalOpen(std::string_view link, bool presentationMode,
                       const CatalogNameTest& isCatalogName) {
    if (!presentationMode) return false;
    if (link.substr(0, 20).find(':') != std::string_view::npos && !IsContentOrScriptUrl(link))
        return false;
    const std::string rest = StripScheme(link);
    if (ProgramLinkMarker(rest) != 0) return false;
    return !BrowserShows(SplitStoredCommand(rest, isCatalogName).path);
}

std::optional<ExternalTarget> PlanExternalOpen(std::string_view link,
                                               const CatalogNameTest& isCatalogName,
                                               std::string_view eBookFolder,
                                               const FileBytesReader& read, TempCopies& list) {
    const std::string normal = NormalisePath(StripScheme(link));
    const CommandParts parts = SplitStoredCommand(normal, isCatalogName);
    std::string file;
    if (parts.path.starts_with(">")) {
        file = PathBesideEBook(eBookFolder, std::string_view(parts.path).substr(1));
    } else {
        file = ExtractToTemp(parts.path, read, list);
        if (SameTextIgnoreCase(FileExtension(parts.path), ".hlp")) {
            const std::string companion =
                parts.path.substr(0, parts.path.size() - FileExtension(parts.path).size()) + ".cnt";
            ExtractToTemp(companion, read, list);
        }
    }
    if (file.empty()) return std::nullopt;
    return ExternalTarget{file, parts.parameters, std::string(FolderPart(file))};
}

} // namespace fw
