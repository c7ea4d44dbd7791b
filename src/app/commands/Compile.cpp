// folioweaver compile PAGE [-o OUTPUT] [--profile FILE.fwp] [--force] [--sign KEY]
//                     [--report FILE.json] [--strict]
#include "app/Commands.h"
#include "app/TerminalProgress.h"
#include "app/TerminalText.h"
#include "authoring/CompilePage.h"
#include "authoring/CompileReport.h"
#include "authoring/Driver.h"
#include "authoring/EBookWriter.h"
#include "authoring/Profiles.h"
#include "core/OutputFile.h"
#include "core/Registry.h"
#include "core/Signing.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace fw::app {

namespace {

// A warning of the compile on the terminal: the window shows the design's Chinese message
// about an icon of the wrong size; the command line says it in English, followed by what
// the warning adds (the icon file and its size).
std::string TerminalWarning(const std::string& warning) {
    const std::string_view invalidIcon(authoring::kInvalidIconMessage);
    if (!warning.starts_with(invalidIcon)) return warning;
    return "the icon is not used: it must be a 16-colour 32x32 icon file of 766 bytes" +
           warning.substr(invalidIcon.size());
}

constexpr const char* kUsage = "usage: folioweaver compile PAGE [-o OUTPUT] [--profile FILE.fwp] "
                               "[--force] [--sign KEY] [--report FILE.json] [--strict]\n";

// The exit status of a compile whose report holds a fault, with --strict.
constexpr int kFaultsStatus = 3;

// The most faults the summary lists; the JSON report has them all.
constexpr size_t kFaultsShown = 100;

// The report's summary: the number of each kind, then the faults.
void PrintReport(const authoring::CompileReport& report, bool jsonWritten) {
    using authoring::ReportKind;
    std::string counts;
    for (size_t k = 0; k < authoring::kReportKinds; ++k) {
        if (!counts.empty()) counts += ", ";
        counts += std::to_string(report.Counts[k]) + " " +
                  std::string(authoring::KindName(ReportKind(k)));
    }
    std::printf("report: %zu pages and style sheets read, %zu references; %s\n", report.FilesRead,
                report.References, counts.c_str());
    size_t shown = 0;
    for (const authoring::ReportLine& line : report.Lines) {
        if (!authoring::IsFault(line.Kind)) continue;
        if (shown++ == kFaultsShown) break;
        std::printf("  %s:%u: %s: %s\n", TerminalSafe(line.Page).c_str(), unsigned(line.Line),
                    std::string(authoring::KindName(line.Kind)).c_str(),
                    TerminalSafe(line.Target).c_str());
    }
    if (report.Faults() > kFaultsShown)
        std::printf("  ... and %zu more faults%s\n", report.Faults() - kFaultsShown,
                    jsonWritten ? " (all of them in the JSON report)"
                                : " (--report FILE.json lists all)");
}

int RunCompile(const std::vector<std::string>& args) {
    using namespace fw::authoring;
    CompileRequest request;
    std::string profilePath, keyPath, reportPath;
    bool strict = false, force = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "-o" || arg == "--output" || arg == "--profile" || arg == "--sign" ||
             arg == "--report") &&
            i + 1 < args.size()) {
            std::string& value = arg == "--profile"  ? profilePath
                                 : arg == "--sign"   ? keyPath
                                 : arg == "--report" ? reportPath
                                                     : request.OutputFile;
            value = args[++i];
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg == "--force") {
            force = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "folioweaver compile: unknown option " << TerminalSafe(arg) << "\n"
                      << kUsage;
            return 2;
        } else if (request.PagePath.empty()) {
            request.PagePath = arg;
        } else {
            std::cerr << "folioweaver compile: more than one page given\n";
            return 2;
        }
    }
    if (request.PagePath.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    if (!profilePath.empty()) request.Profile = ReadProfile(profilePath);
    // The key is read before anything is compiled: a key that cannot be used stops here.
    std::optional<SigningKey> key;
    if (!keyPath.empty()) key = ReadKeyFile(keyPath);

    Registry registry;
    CompileSettings settings;
    try {
        settings = PrepareCompile(registry, request);
    } catch (const CompileError& error) {
        // The window's message names the dialog's field; the command line names its option.
        if (std::string_view(error.what()) != kNoOutputFileMessage) throw;
        PrintError("compile", "no output file: name one with -o OUTPUT (the page has none "
                              "stored in its options)");
        return 1;
    }
    if (!profilePath.empty()) settings.OtherInputs.push_back(profilePath);
    // A file that is not an eBook is not replaced by mistake (notes.txt named for -o).
    settings.KeepOtherFile = !force;
    if (!keyPath.empty()) settings.OtherInputs.push_back(keyPath);
    settings.SignWith = std::move(key);

    CompileResult result;
    {
        TerminalProgress progress;
        try {
            result =
                CompileEBook(settings, [&](const CompileProgress& p) { return progress.Show(p); });
        } catch (const CompileCancelled&) {
            progress.Clear();
            PrintError("compile", "cancelled; " + settings.OutputFile + " is unchanged");
            return 130;
        } catch (const OtherFileAtOutputError& error) {
            progress.Clear();
            PrintError("compile", std::string(error.what()) + " (--force replaces it)");
            return 1;
        }
    }
    for (const auto& warning : result.Warnings)
        PrintError("compile", TerminalWarning(warning));
    std::printf("%s: %zu files, %llu bytes in, %llu bytes out (%llu of them the program), "
                "%.2f s\n",
                TerminalSafe(result.OutputFile).c_str(), result.Files,
                static_cast<unsigned long long>(result.BytesIn),
                static_cast<unsigned long long>(result.BytesOut),
                static_cast<unsigned long long>(result.DriverSize), result.Seconds);
    if (!result.Signer.empty()) std::printf("signed by %s\n", result.Signer.c_str());
    if (!reportPath.empty()) {
        std::vector<FileId> inputs = result.Inputs;
        if (std::optional<FileId> ebook = IdentifyFile(result.OutputFile)) inputs.push_back(*ebook);
        WriteReportJson(reportPath, result.Report, std::move(inputs));
    }
    PrintReport(result.Report, !reportPath.empty());
    return strict && result.Report.Faults() > 0 ? kFaultsStatus : 0;
}

} // namespace

FW_COMMAND("compile",
           "compile PAGE [-o OUTPUT] [--profile FILE.fwp] [--force] [--sign KEY] "
           "[--report FILE.json] [--strict]",
           "compile the page's folder into an eBook", RunCompile,
           R"(Compiles PAGE's folder, and the extra folders of PAGE's stored options, into an
eBook: a copy of this program with every file appended. The options are those the
authoring window keeps for PAGE (see `folioweaver PAGE`); without -o the output file
stored with them is written.

Options:
  -o, --output OUTPUT    the eBook to write (replaces an earlier eBook there; an
                         output that is one of the compile's inputs, or the
                         settings store, is refused)
  --profile FILE.fwp     lay an exported profile over PAGE's stored options for
                         this compile (its identifier included)
  --force                replace OUTPUT also when it is a file that is not an
                         eBook (without it such a file is left as it is)
  --sign KEY             sign the eBook with the key file KEY (`folioweaver key
                         new`): every byte of it, the program included; readers
                         see the key's fingerprint and `folioweaver check` tells
                         any change
  --report FILE.json     write the compile report as a JSON array of
                         {"page", "line", "kind", "target"}
  --strict               exit with status 3 when the report holds a fault (the
                         eBook is written all the same)

The eBook is written to a temporary file beside OUTPUT and renamed over it only
when complete: a failed or stopped compile (Ctrl+C, SIGTERM, SIGHUP) leaves an
earlier eBook untouched.

The compile report: every page and style sheet stored is read for its links and
sources (href, src, srcset, CSS url() and @import, frames, form actions, literal
paths in scripts), resolved as the viewer resolves them. The summary counts each
kind and lists the faults (the first 100) by page and line:
  missing     the target is not stored in the eBook
  case        the target is stored under a name that differs in letter case
  absolute    a file: URL, a drive letter or a path from the root folder
  outside     an http, https or protocol-relative address: needs the network
  unreached   a page no link leads to from the home page
Listed only, not faults: program (a link starting a program), special (a special
link such as #FWBACK) and form-action (a form handled by the eBook; its template
and next page are checked).

Exit status: 0 on success, 1 on an error, 2 on a usage error, 3 with --strict
when the report holds a fault, 128 + the signal's number when stopped.
)");

} // namespace fw::app
