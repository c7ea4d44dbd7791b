// folioweaver compile PAGE [-o OUTPUT] [--profile FILE.fwp] [--force]
#include "app/Commands.h"
#include "app/TerminalProgress.h"
#include "app/TerminalText.h"
#include "authoring/CompilePage.h"
#include "authoring/Driver.h"
#include "authoring/EBookWriter.h"
#include "authoring/Profiles.h"
#include "core/Registry.h"

#include <cstdio>
#include <iostream>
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

constexpr const char* kUsage =
    "usage: folioweaver compile PAGE [-o OUTPUT] [--profile FILE.fwp] [--force]\n";

int RunCompile(const std::vector<std::string>& args) {
    using namespace fw::authoring;
    TCompileRequest request;
    std::string profilePath;
    bool force = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "-o" || arg == "--output" || arg == "--profile") && i + 1 < args.size()) {
            (arg == "--profile" ? profilePath : request.OutputFile) = args[++i];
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

    Registry registry;
    TCompileSettings settings;
    try {
        settings = PrepareCompile(registry, request);
    } catch (const ECompileError& error) {
        // The window's message names the dialog's field; the command line names its option.
        if (std::string_view(error.what()) != kNoOutputFileMessage) throw;
        PrintError("compile", "no output file: name one with -o OUTPUT (the page has none "
                              "stored in its options)");
        return 1;
    }
    if (!profilePath.empty()) settings.OtherInputs.push_back(profilePath);
    // A file that is not an eBook is not replaced by mistake (notes.txt named for -o).
    settings.KeepOtherFile = !force;

    TCompileResult result;
    {
        TerminalProgress progress;
        try {
            result =
                CompileEBook(settings, [&](const TCompileProgress& p) { return progress.Show(p); });
        } catch (const ECompileCancelled&) {
            progress.Clear();
            PrintError("compile", "cancelled; " + settings.OutputFile + " is unchanged");
            return 130;
        } catch (const EOtherFileAtOutput& error) {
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
    return 0;
}

} // namespace

FW_COMMAND("compile", "compile PAGE [-o OUTPUT] [--profile FILE.fwp] [--force]",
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

The eBook is written to a temporary file beside OUTPUT and renamed over it only
when complete: a failed or stopped compile (Ctrl+C, SIGTERM, SIGHUP) leaves an
earlier eBook untouched.

Exit status: 0 on success, 1 on an error, 2 on a usage error, 128 + the signal's
number when stopped.
)");

} // namespace fw::app
