#include "authoring/CompileReport.h"

#include "content/ContentUrl.h"
#include "content/PageCharset.h"
#include "core/CaseFold.h"
#include "core/OutputFile.h"
#include "core/PathOps.h"
#include "core/SpecialLinks.h"
#include "core/Utf8.h"
#include "feedback/FormAction.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace fw::authoring {

namespace {

// The checker looks for special links only where "#FW" occurs.
static_assert(std::all_of(kSpecialLinks.begin(), kSpecialLinks.end(),
                          [](const SpecialLink& link) { return link.name.starts_with("#FW"); }));

constexpr std::array<std::string_view, kReportKinds> kKindNames = {
    "missing", "case", "absolute", "outside", "unreached", "program", "special", "form-action",
};

// The name a report gives a file: below the source folder, else the full path.
std::string ShownFile(const std::string& path, const std::string& sourceRoot) {
    const std::string root = sourceRoot == "/" ? sourceRoot : sourceRoot + "/";
    if (path.size() > root.size() && path.starts_with(root)) return path.substr(root.size());
    return path;
}

bool IsAsciiLetterChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The scheme of an address ("http" of "http://..."), or empty for a path.
std::string_view SchemeOf(std::string_view target) {
    if (target.empty() ||
        !((target[0] >= 'a' && target[0] <= 'z') || (target[0] >= 'A' && target[0] <= 'Z')))
        return {};
    for (std::size_t i = 1; i < target.size(); ++i) {
        const char c = target[i];
        if (c == ':') return target.substr(0, i);
        const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!schemeChar) return {};
    }
    return {};
}

// A path one of whose steps starts with the program-link marker (">" or "%3E"), as the
// window tells a program link from the URL the engine resolved.
bool IsProgramPath(std::string_view path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool stepStart = i == 0 || path[i - 1] == '/' || path[i - 1] == '\\';
        if (stepStart && ProgramLinkMarker(path.substr(i)) > 0) return true;
    }
    return false;
}

// The references that take the reader to the page they name.
bool LeadsReader(RefSource source) {
    switch (source) {
    case RefSource::Link:
    case RefSource::Frame:
    case RefSource::Refresh:
    case RefSource::Object:
    case RefSource::FormAction:
    case RefSource::Script:
    case RefSource::Metadata: // next, prev, index ...: the site's own way between pages
        return true;
    default:
        return false;
    }
}

std::string JoinPath(const std::string& folder, std::string_view relative) {
    std::string joined = folder;
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += relative;
    return joined;
}

void JsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else {
            char32_t code = 0;
            const std::size_t length = Utf8SequenceLength(text.substr(i), code);
            if (length == 0) {
                out += "\xEF\xBF\xBD"; // U+FFFD for a byte that is not UTF-8
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
        }
    }
    out += '"';
}

} // namespace

bool IsFault(ReportKind kind) {
    return kind == ReportKind::Missing || kind == ReportKind::Case ||
           kind == ReportKind::Absolute || kind == ReportKind::Outside ||
           kind == ReportKind::Unreached;
}

std::string_view KindName(ReportKind kind) {
    return kKindNames[std::size_t(kind)];
}

std::size_t CompileReport::Faults() const {
    std::size_t faults = 0;
    for (std::size_t k = 0; k < kReportKinds; ++k)
        if (IsFault(ReportKind(k))) faults += Counts[k];
    return faults;
}

struct LinkChecker::Resolved {
    std::optional<std::size_t> index;
    bool caseDiffers = false;
};

LinkChecker::LinkChecker(const std::vector<SourceFile>& files, std::string homePage,
                         std::string sourceRoot)
    : files_(files), home_(std::move(homePage)), sourceRoot_(std::move(sourceRoot)),
      homeFolder_(std::string(FolderPart(home_)) + "/"), rootSite_(FolderPart(home_).empty()),
      results_(files.size()) {
    byName_.reserve(files.size());
    auto add = [this](const std::string& path, std::size_t i) {
        const auto [at, added] = byName_.emplace(FoldCase(path), Named{i, &path});
        // Every folder on the way to the file, as a catalog name.
        std::string_view folder = FolderPart(at->first);
        while (!folder.empty() && folders_.emplace(folder).second)
            folder = FolderPart(folder);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        add(files[i].Path, i);
        // A file's other names lead to it too.
        for (const std::string& alias : files[i].Aliases)
            add(alias, i);
    }
}

const LinkChecker::Named* LinkChecker::Lookup(const std::string& path) const {
    const auto at = byName_.find(FoldCase(path));
    return at == byName_.end() ? nullptr : &at->second;
}

LinkChecker::Resolved LinkChecker::ResolvePath(const std::string& path, bool rootPath) const {
    Resolved resolved;
    std::vector<std::string> candidates = content::RequestCandidates(path, home_, true);
    // A path from the root counts only as a root-relative link of the site (below the home
    // page's folder); as the author's own path it names a place on the author's machine.
    if (rootPath && !rootSite_) {
        if (StartsWithIgnoreCase(path, homeFolder_)) return resolved;
        std::erase_if(candidates,
                      [&](const std::string& c) { return !StartsWithIgnoreCase(c, homeFolder_); });
    }
    for (const std::string& candidate : candidates) {
        if (const Named* named = Lookup(candidate)) {
            resolved.index = named->index;
            resolved.caseDiffers = candidate != *named->path;
            return resolved;
        }
    }
    return resolved;
}

void LinkChecker::Note(std::size_t index, const FoundLink& link, ReportKind kind,
                       FileResult& result) const {
    ReportLine line;
    line.Page = ShownFile(files_[index].Path, sourceRoot_);
    line.PagePath = files_[index].Path;
    line.Line = link.Line;
    line.Kind = kind;
    line.Target = link.Target;
    result.lines.push_back(std::move(line));
}

void LinkChecker::CheckFormAction(std::size_t index, const FoundLink& link, const std::string& url,
                                  FileResult& result) const {
    Note(index, link, ReportKind::FormAction, result);
    const std::optional<feedback::FormAction> action = feedback::ParseFormAction(url);
    if (!action) return;
    const std::string folder = feedback::FormFolder(url);
    auto checkPage = [&](const std::string& path, const std::string& written) {
        const std::string request = content::RequestPath(content::MakeContentUrl(path));
        if (request.empty()) return;
        FoundLink page{link.Line, RefSource::FormAction, written};
        const Resolved resolved = ResolvePath(request, false);
        if (!resolved.index) {
            Note(index, page, ReportKind::Missing, result);
            return;
        }
        if (resolved.caseDiffers) Note(index, page, ReportKind::Case, result);
        result.leadsTo.push_back(*resolved.index);
    };
    // The page a print or generate action fills in, and the page shown afterwards.
    if ((action->kind == feedback::ActionKind::Print ||
         action->kind == feedback::ActionKind::Generate) &&
        !action->argument.empty())
        checkPage(folder + action->argument, action->argument);
    if (!action->nextPage.empty()) {
        const feedback::PageTarget next = feedback::NextPageTarget(folder, action->nextPage);
        checkPage(next.path, action->nextPage.substr(0, action->nextPage.find('(')));
    }
}

void LinkChecker::Check(std::size_t index, const FoundLink& link, std::string& base,
                        bool& outsideBase, Cache& cache, FileResult& result) const {
    std::string stripped;
    if (link.Target.find_first_of("\r\n\t") != std::string::npos)
        stripped = StripControlChars(link.Target);
    const std::string& target = stripped.empty() ? link.Target : stripped;
    if (target.empty()) return;
    const bool metadata = link.Source == RefSource::Metadata;
    const std::string_view scheme = SchemeOf(target);

    if (link.Source == RefSource::Base) {
        if (!scheme.empty() || target.starts_with("//")) {
            outsideBase = StartsWithIgnoreCase(scheme, "http") || target.starts_with("//");
            return;
        }
        const bool root = target.front() == '/' || target.front() == '\\';
        const std::string path =
            content::RequestPath(content::MakeContentUrl(root ? target : JoinPath(base, target)));
        if (!path.empty()) base = path.ends_with('/') ? path : std::string(FolderPart(path));
        cache.clear();
        return;
    }
    // Special links end in a name of the table, all of which begin with "#FW".
    const bool special =
        target.find("#FW") != std::string::npos && !FindSpecialLink(target).empty();
    if (target.front() == '#') {
        if (special) Note(index, link, ReportKind::Special, result);
        return;
    }
    // A link the engine never fetches (canonical, next ...) only names a file of the site
    // or something else: addresses are left alone.
    if (metadata && (!scheme.empty() || target.starts_with("//") || target.starts_with("\\\\")))
        return;
    if (!scheme.empty()) {
        if (scheme.size() == 1) { // a drive letter: c:\site\a.htm
            Note(index, link, ReportKind::Absolute, result);
            return;
        }
        const std::string name = FoldCase(scheme);
        if (name == "http" || name == "https") {
            Note(index, link, ReportKind::Outside, result);
        } else if (name == "file") {
            Note(index, link, ReportKind::Absolute, result);
        } else if (target.starts_with(kContentScheme)) {
            // An internal URL names a file by its full path on the author's machine; it
            // works only while that file is stored.
            const std::string path = content::RequestPath(target);
            if (path.empty()) return;
            const Resolved resolved = ResolvePath(path, false);
            if (!resolved.index) {
                Note(index, link, ReportKind::Absolute, result);
                return;
            }
            if (resolved.caseDiffers) Note(index, link, ReportKind::Case, result);
            if (LeadsReader(link.Source)) result.leadsTo.push_back(*resolved.index);
        }
        return; // mailto:, data:, javascript: ... are no files
    }
    if (target.starts_with("//")) {
        Note(index, link, ReportKind::Outside, result);
        return;
    }
    // A drive written the old way, "c|/docs/a.htm", as in file:///c|/ addresses.
    if (target.size() > 2 && IsAsciiLetterChar(target[0]) && target[1] == '|' &&
        (target[2] == '/' || target[2] == '\\')) {
        Note(index, link, ReportKind::Absolute, result);
        return;
    }
    if (target.starts_with("\\\\")) { // a network path: \\server\share\a.htm
        Note(index, link, ReportKind::Absolute, result);
        return;
    }
    if (outsideBase) {
        if (!metadata) Note(index, link, ReportKind::Outside, result);
        return;
    }
    if (special) {
        Note(index, link, ReportKind::Special, result);
        return;
    }
    const std::size_t pathLength = LinkPathLength(target);
    const std::string_view pathPart = std::string_view(target).substr(0, pathLength);
    if (IsProgramPath(pathPart)) {
        Note(index, link, ReportKind::Program, result);
        return;
    }
    const bool rootPath = target.front() == '/' || target.front() == '\\';
    if (link.Source == RefSource::FormAction) {
        const std::string url = content::MakeContentUrl(NormalisePath(
                                    rootPath ? std::string(pathPart) : JoinPath(base, pathPart))) +
                                target.substr(pathLength);
        if (feedback::IsFormActionUrl(url)) {
            CheckFormAction(index, link, url, result);
            return;
        }
    }
    if (pathLength == 0) return; // "?query": the page itself
    // The same path is often linked many times from one page (an index, a menu on every
    // line): it is resolved once.
    auto at = cache.find(pathPart);
    if (at == cache.end()) {
        // "." and ".." name folders ("./", "../"), as the engine resolves them.
        const bool folderStep = pathPart == "." || pathPart == ".." || pathPart.ends_with("/.") ||
                                pathPart.ends_with("/..");
        const std::string path = folderStep ? std::string(pathPart) + "/" : std::string(pathPart);
        at = cache.emplace(std::string(pathPart), ResolveLink(path, rootPath, base)).first;
    }
    const Outcome& outcome = at->second;
    if (outcome.none) return;
    if (outcome.index) {
        if (outcome.caseDiffers) Note(index, link, ReportKind::Case, result);
        if (LeadsReader(link.Source)) result.leadsTo.push_back(*outcome.index);
        return;
    }
    Note(index, link, outcome.kind, result);
}

LinkChecker::Outcome LinkChecker::ResolveLink(const std::string& target, bool rootPath,
                                              const std::string& base) const {
    Outcome outcome;
    const std::string request =
        content::RequestPath(content::MakeContentUrl(rootPath ? target : JoinPath(base, target)));
    if (request.empty()) {
        outcome.none = true;
        return outcome;
    }
    const Resolved resolved = ResolvePath(request, rootPath);
    outcome.index = resolved.index;
    outcome.caseDiffers = resolved.caseDiffers;
    if (resolved.index || !rootPath || rootSite_) return outcome;
    // A path from the root that no file of the site answers: a root-relative link gone
    // wrong when it has one step only or its first step is a folder (or file) of the site;
    // else a place on the author's machine.
    const std::string_view rest = std::string_view(request).substr(1);
    const std::size_t slash = rest.find('/');
    const std::string first = FoldCase(homeFolder_ + std::string(rest.substr(0, slash)));
    const bool ofTheSite =
        !StartsWithIgnoreCase(request, homeFolder_) &&
        (slash == std::string_view::npos || folders_.count(first) > 0 || byName_.count(first) > 0);
    outcome.kind = ofTheSite ? ReportKind::Missing : ReportKind::Absolute;
    return outcome;
}

void LinkChecker::Inspect(std::size_t index, std::span<const std::uint8_t> bytes) {
    const std::string& path = files_[index].Path;
    const bool page = IsPage(path);
    if (!page && !IsStyleSheet(path)) return;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<FoundLink> links = page ? ScanPageLinks(text) : ScanStyleLinks(text);
    // A page in another character set (GBK ...): the engine reads its links as characters,
    // and a URL's path is UTF-8 whatever the page's set.
    if (const std::string charset = page ? content::DeclaredCharset(text) : std::string();
        !content::IsUtf8Compatible(charset)) {
        for (FoundLink& link : links)
            if (std::any_of(link.Target.begin(), link.Target.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                link.Target = content::CharsetToUtf8(link.Target, charset);
    }
    FileResult& result = results_[index];
    result.read = true;
    result.references = links.size();
    std::string base(FolderPart(path));
    bool outsideBase = false;
    Cache cache;
    for (const FoundLink& link : links)
        Check(index, link, base, outsideBase, cache, result);
    std::sort(result.leadsTo.begin(), result.leadsTo.end());
    result.leadsTo.erase(std::unique(result.leadsTo.begin(), result.leadsTo.end()),
                         result.leadsTo.end());
}

CompileReport LinkChecker::Finish() {
    CompileReport report;
    // Files by their paths, so that a report reads the same whatever order the disk lists
    // them in.
    std::vector<std::size_t> order(files_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [this](std::size_t a, std::size_t b) { return files_[a].Path < files_[b].Path; });
    for (std::size_t i : order) {
        FileResult& result = results_[i];
        if (result.read) ++report.FilesRead;
        report.References += result.references;
        for (ReportLine& line : result.lines) {
            // One line for the same reference named twice on a line (a srcset ...).
            if (!report.Lines.empty()) {
                const ReportLine& last = report.Lines.back();
                if (last.PagePath == line.PagePath && last.Line == line.Line &&
                    last.Kind == line.Kind && last.Target == line.Target)
                    continue;
            }
            report.Lines.push_back(std::move(line));
        }
    }

    // The pages the reader can reach from the home page.
    std::vector<bool> reached(files_.size(), false);
    std::deque<std::size_t> next;
    if (const Named* home = Lookup(home_)) {
        reached[home->index] = true;
        next.push_back(home->index);
    }
    while (!next.empty()) {
        const std::size_t at = next.front();
        next.pop_front();
        for (std::size_t to : results_[at].leadsTo) {
            if (reached[to] || !IsPage(files_[to].Path)) continue;
            reached[to] = true;
            next.push_back(to);
        }
    }
    for (std::size_t i : order) {
        if (reached[i] || !IsPage(files_[i].Path)) continue;
        ReportLine line;
        line.Page = ShownFile(files_[i].Path, sourceRoot_);
        line.PagePath = files_[i].Path;
        line.Kind = ReportKind::Unreached;
        line.Target = line.Page;
        report.Lines.push_back(std::move(line));
    }
    for (const ReportLine& line : report.Lines)
        ++report.Counts[std::size_t(line.Kind)];
    results_.clear();
    return report;
}

std::string ReportJson(const CompileReport& report) {
    std::string out = "[";
    bool first = true;
    for (const ReportLine& line : report.Lines) {
        out += first ? "\n  {\"page\": " : ",\n  {\"page\": ";
        first = false;
        JsonString(out, line.Page);
        out += ", \"line\": " + std::to_string(line.Line) + ", \"kind\": ";
        JsonString(out, KindName(line.Kind));
        out += ", \"target\": ";
        JsonString(out, line.Target);
        out += '}';
    }
    out += first ? "]\n" : "\n]\n";
    return out;
}

void WriteReportJson(const std::string& path, const CompileReport& report,
                     std::vector<FileId> inputs) {
    OutputOptions options;
    options.Inputs = std::move(inputs);
    OutputFile output(path, std::move(options));
    const std::string json = ReportJson(report);
    output.Writer().WriteText(json);
    output.Commit();
}

} // namespace fw::authoring
