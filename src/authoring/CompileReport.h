#pragma once
// The compile report: what the stored pages and style sheets refer to that a reader of the
// eBook will miss, or should know about. The compile hands each file it reads to
// LinkChecker::Inspect (on the coding threads, while the file is in memory anyway); each
// reference found (LinkScan) is resolved as the viewer resolves it (the engine's relative
// URLs, then the content server's candidates: root-relative links below the home page's
// folder, folder links to the file with the home page's name, query and fragment never
// part of the name, escapes decoded) and looked up among the files the eBook stores. When
// every file is in, Finish adds the pages no link leads to from the home page.
//
// Kinds (JSON names in parentheses). Faults:
//   missing (missing)      the target is not stored
//   case (case)            stored under a name that differs in letter case: the eBook
//                          finds it, the folder on a case-sensitive disk or a web server not
//   absolute (absolute)    a file: URL, a drive letter ("c:\", "c|/"), a network path, or a path
//   from the
//                          root folder that is no root-relative link of the site: a place
//                          on the author's machine that a reader's does not have
//   outside (outside)      an http, https or protocol-relative address: needs the network
//   unreached (unreached)  a page no link, frame, form, refresh, script literal or link
//                          element (next, prev ...) leads to from the home page
// Listed only:
//   program (program)      a link that starts a program beside the eBook (">setup.sh")
//   special (special)      a special link ("#FWBACK" ...)
//   form action (form-action) a form handled by the eBook itself ("GENERATE?t.htm+n.htm");
//                          its template and next page are checked as links
//
// Addresses the engine never fetches (a link element's "canonical", "next" ...) are checked
// only when they name a file of the site; other schemes (mailto:, data: ...) are left alone.

#include "authoring/LinkScan.h"
#include "authoring/SourceWalk.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fw::authoring {

enum class ReportKind : std::uint8_t {
    Missing,
    Case,
    Absolute,
    Outside,
    Unreached,
    Program,
    Special,
    FormAction,
};
inline constexpr std::size_t kReportKinds = 8;

// True for the kinds that are faults (not listed only).
bool IsFault(ReportKind kind);
// The kind's name in the JSON report ("missing", "form-action" ...).
std::string_view KindName(ReportKind kind);

struct ReportLine {
    std::string Page;       // the page or style sheet: its path below the source folder (a
                            // file of an extra folder: its full path)
    std::string PagePath;   // its full path
    std::uint32_t Line = 0; // 1-based; 0 for an unreached page
    ReportKind Kind = ReportKind::Missing;
    std::string Target; // the reference as written (an unreached page: the page itself)
};

struct CompileReport {
    std::vector<ReportLine> Lines; // by file (path order), by line; unreached pages last
    std::array<std::size_t, kReportKinds> Counts{};
    std::size_t FilesRead = 0;  // pages and style sheets read for references
    std::size_t References = 0; // references found in them

    std::size_t Count(ReportKind kind) const { return Counts[std::size_t(kind)]; }
    std::size_t Faults() const;
};

class LinkChecker {
public:
    // `files`: what the eBook stores, in walk order (kept by reference: it must outlive the
    // checker); `homePage`: the full path of the home page; `sourceRoot`: its folder.
    LinkChecker(const std::vector<SourceFile>& files, std::string homePage, std::string sourceRoot);

    // Reads file `index` (its bytes as stored) for references, when it is a page or a style
    // sheet. May be called from any thread, at most once per index.
    void Inspect(std::size_t index, std::span<const std::uint8_t> bytes);

    // The report, once every file has been inspected.
    CompileReport Finish();

private:
    struct FileResult {
        std::vector<ReportLine> lines;
        std::vector<std::size_t> leadsTo; // pages this file's links lead the reader to
        std::size_t references = 0;
        bool read = false;
    };
    struct Resolved;
    // What a link's path comes to: a stored file (in its letter case or not), nothing to
    // check, or a fault.
    struct Outcome {
        std::optional<std::size_t> index;
        bool caseDiffers = false;
        bool none = false;
        ReportKind kind = ReportKind::Missing;
    };
    // Paths of one file resolved so far (reset by a base), looked up by a view of the path.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const {
            return std::hash<std::string_view>()(path);
        }
    };
    using Cache = std::unordered_map<std::string, Outcome, PathHash, std::equal_to<>>;
    // A catalog name's file and the path it was named by (the file's own or an alias).
    struct Named {
        std::size_t index;
        const std::string* path;
    };
    const Named* Lookup(const std::string& path) const;
    Resolved ResolvePath(const std::string& path, bool rootPath) const;
    Outcome ResolveLink(const std::string& target, bool rootPath, const std::string& base) const;
    void Check(std::size_t index, const FoundLink& link, std::string& base, bool& outsideBase,
               Cache& cache, FileResult& result) const;
    void CheckFormAction(std::size_t index, const FoundLink& link, const std::string& url,
                         FileResult& result) const;
    void Note(std::size_t index, const FoundLink& link, ReportKind kind, FileResult& result) const;

    const std::vector<SourceFile>& files_;
    std::string home_;
    std::string sourceRoot_;
    std::string homeFolder_;                        // the home page's folder and "/"
    bool rootSite_;                                 // the home page lies in the root folder itself
    std::unordered_map<std::string, Named> byName_; // catalog name -> file
    std::unordered_set<std::string> folders_;       // catalog names of stored folders
    std::vector<FileResult> results_;
};

// The report as JSON: an array of {"page", "line", "kind", "target"} (text as UTF-8, a
// byte that is not UTF-8 as U+FFFD).
std::string ReportJson(const CompileReport& report);

// Writes ReportJson to `path` (whole or not at all), which may be none of `inputs` (the
// files the compile read, and its eBook). Throws std::runtime_error naming it.
void WriteReportJson(const std::string& path, const CompileReport& report,
                     std::vector<FileId> inputs);

} // namespace fw::authoring
