// Mode selection: an eBook appended to the running file always opens its viewer (the
// one argument it may get names a document); otherwise a known command runs without a
// window, and no arguments open the authoring window.
#include "app/Commands.h"
#include "app/Gui.h"
#include "app/StopSignals.h"
#include "app/TerminalText.h"
#include "authoring/CompileProgress.h"
#include "core/EBookFile.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {
// The running executable's own file.
std::string RunningFile(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(argv0) : self.string();
}
} // namespace

int main(int argc, char** argv) {
    using namespace fw::app;
    if (fw::CheckForEBook(RunningFile(argv[0]))) return RunGui(argc, argv);
    if (argc < 2) return RunGui(argc, argv);
    std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        std::cout << HelpText();
        return 0;
    }
    const Command* command = FindCommand(first);
    if (!command) {
        std::cerr << "folioweaver: unknown command \"" << TerminalSafe(first) << "\"\n\n"
                  << HelpText();
        return 2;
    }
    // Before any thread starts, so that every thread leaves the stop signals to it.
    HandleStopSignals(first);
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        return command->run(args);
    } catch (const fw::authoring::ECompileError& e) {
        // Lists of names, one a line, the names already escaped.
        PrintError(first, e.what(), true);
        return 1;
    } catch (const std::exception& e) {
        PrintError(first, e.what());
        return 1;
    }
}
