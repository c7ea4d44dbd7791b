// The serve module's entry point (app/ModuleCall.h): `folioweaver serve`.
#include "app/ModuleCall.h"
#include "app/TerminalText.h"
#include "app/serve/ServeCommand.h"

#include <exception>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int fw_module_main(const FwModuleCall* call) {
    using namespace fw::app;
    if (!call || call->size != sizeof(FwModuleCall) || !call->role ||
        std::string(call->role) != "serve")
        return 1;
    try {
        std::vector<std::string> args;
        for (int i = 2; i < call->argc; ++i)
            args.emplace_back(call->argv[i]);
        return RunServe(args);
    } catch (const std::exception& e) {
        PrintError("serve", e.what());
        return 1;
    }
}
