// The window module's entry point (app/ModuleCall.h): the window, and `folioweaver print`.
#include "app/ModuleCall.h"
#include "app/TerminalText.h"
#include "app/window/PrintPage.h"
#include "app/window/Window.h"

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

extern "C" __attribute__((visibility("default"))) int fw_module_main(const FwModuleCall* call) {
    using namespace fw::app;
    if (!call || call->size != sizeof(FwModuleCall) || !call->role) return 1;
    const std::string_view role = call->role;
    try {
        if (role == "window")
            return RunWindow(call->argc, call->argv, call->page ? call->page : "");
        if (role == "print") {
            std::vector<std::string> args;
            for (int i = 2; i < call->argc; ++i)
                args.emplace_back(call->argv[i]);
            return RunPrintPage(args);
        }
    } catch (const std::exception& e) {
        if (role == "window")
            std::cerr << "folioweaver: " << TerminalSafe(e.what()) << "\n";
        else
            PrintError(role, e.what());
        return 1;
    }
    std::cerr << "folioweaver: the window module has no role \"" << TerminalSafe(role) << "\"\n";
    return 1;
}
