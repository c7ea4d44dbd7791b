// folioweaver compile PAGE [-o OUTPUT] [--profile FILE.fwp]
#include "app/Commands.h"
#include "app/TerminalProgress.h"
#include "app/TerminalText.h"
#include "authoring/CompilePage.h"
#include "authoring/EBookWriter.h"
#include "authoring/Profiles.h"
#include "core/Registry.h"

#include <cstdio>
#include <iostream>

namespace fw::app {

namespace {

int RunCompile(const std::vector<std::string>& args) {
    using namespace fw::authoring;
    TCompileRequest request;
    std::string profilePath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "-o" || arg == "--output" || arg == "--profile") && i + 1 < args.size()) {
            (arg == "--profile" ? profilePath : request.OutputFile) = args[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "folioweaver compile: unknown option " << TerminalSafe(arg) << "\n"
                      << "usage: folioweaver compile PAGE [-o OUTPUT] [--profile FILE.fwp]\n";
            return 2;
        } else if (request.PagePath.empty()) {
            request.PagePath = arg;
        } else {
            std::cerr << "folioweaver compile: more than one page given\n";
            return 2;
        }
    }
    if (request.PagePath.empty()) {
        std::cerr << "usage: folioweaver compile PAGE [-o OUTPUT] [--profile FILE.fwp]\n";
        return 2;
    }
    if (!profilePath.empty()) request.Profile = ReadProfile(profilePath);

    Registry registry;
    TCompileSettings settings = PrepareCompile(registry, request);
    if (!profilePath.empty()) settings.OtherInputs.push_back(profilePath);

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
        }
    }
    for (const auto& warning : result.Warnings)
        PrintError("compile", warning);
    std::printf("%s: %zu files, %llu bytes in, %llu bytes out (%llu of them the program), "
                "%.2f s\n",
                TerminalSafe(result.OutputFile).c_str(), result.Files,
                static_cast<unsigned long long>(result.BytesIn),
                static_cast<unsigned long long>(result.BytesOut),
                static_cast<unsigned long long>(result.DriverSize), result.Seconds);
    return 0;
}

} // namespace

FW_COMMAND("compile", "compile PAGE [-o OUTPUT] [--profile FILE.fwp]",
           "compile the page's folder into an eBook", RunCompile);

} // namespace fw::app
