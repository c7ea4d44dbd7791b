// Mode selection: an eBook appended to the running file always opens its viewer (the
// one argument it may get names a document); otherwise a known command runs without a
// window, no arguments open the authoring window, and a first argument that names an
// existing file (and no command) opens the authoring window on that page.
#include "app/Commands.h"
#include "app/Gui.h"
#include "app/StopSignals.h"
#include "app/TerminalText.h"
#include "authoring/CompileProgress.h"
#include "core/EBookFile.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {
// The running executable's own file.
std::string RunningFile(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0) : self.string();
}
// The page a first argument names: its absolute path when it is an existing file (the
// window makes the program's folder the current one, so a relative path would not last).
std::optional<std::string> PageArgument(const std::string& argument) {
    std::error_code error;
    if (argument.empty() || !std::filesystem::is_regular_file(argument, error)) return std::nullopt;
    const auto page = std::filesystem::absolute(argument, error);
    if (error) return std::nullopt;
    return page.lexically_normal().string();
}
// Why a first argument that is no command names no page, when it reads as a file name (it
// holds a "/" or a "."; no command does): "does not exist", "is a folder, not a page" or
// "is not a file". Empty for a word that reads as a mistyped command.
std::string WhyNoPage(const std::string& argument) {
    if (argument.find_first_of("/.") == std::string::npos) return {};
    std::error_code error;
    const auto status = std::filesystem::status(argument, error);
    if (!std::filesystem::exists(status)) return "the file does not exist";
    if (std::filesystem::is_directory(status)) return "is a folder, not a page";
    return "is not a file";
}

} // namespace

int main(int argc, char** argv) {
    using namespace fw::app;
    if (fw::CheckForEBook(RunningFile(argv[0]))) return RunGui(argc, argv);
    if (argc < 2) return RunGui(argc, argv);
    std::string first = argv[1];
    if (first == "--version") {
        std::cout << VersionText();
        return 0;
    }
    if (first == "--help" || first == "-h" || first == "help") {
        if (first == "help" && argc > 2) {
            const Command* asked = FindCommand(argv[2]);
            if (!asked) {
                std::cerr << "folioweaver help: no command \"" << TerminalSafe(argv[2]) << "\"\n\n"
                          << HelpText();
                return 2;
            }
            std::cout << CommandHelpText(*asked);
            return 0;
        }
        std::cout << HelpText();
        return 0;
    }
    const Command* command = FindCommand(first);
    if (!command) {
        if (std::optional<std::string> page = PageArgument(first)) return RunGui(argc, argv, *page);
        if (const std::string why = WhyNoPage(first); !why.empty()) {
            std::cerr << "folioweaver: \"" << TerminalSafe(first) << "\": " << why
                      << "\n(folioweaver --help lists the commands)\n";
            return 2;
        }
        std::cerr << "folioweaver: unknown command \"" << TerminalSafe(first) << "\"\n\n"
                  << HelpText();
        return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    // COMMAND --help (or -h first): the command's help, whatever else is given.
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        (!args.empty() && args.front() == "-h")) {
        std::cout << CommandHelpText(*command);
        return 0;
    }
    // Before any thread starts, so that every thread leaves the stop signals to it.
    HandleStopSignals(first);
    try {
        return command->run(args);
    } catch (const fw::authoring::CompileError& e) {
        // Lists of names, one a line, the names already escaped.
        PrintError(first, e.what(), true);
        return 1;
    } catch (const std::exception& e) {
        PrintError(first, e.what());
        return 1;
    }
}
