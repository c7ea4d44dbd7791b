#pragma once
// The one entry point of an embedded module (cmake/EmbeddedModules.cmake): a role of the
// program that needs libraries the command line never maps (the window: the browser
// engine, the widgets, printing and mail). The program loads the module from its own
// bytes (src/app/EmbeddedModules) and calls fw_module_main with what the role needs.
//
// Both sides are built together (a module is always the one embedded in its executable),
// and the module takes the plain layers from the executable: one copy of their code and
// state. Everything the call carries is plain C, so the boundary stays one function.

extern "C" {

struct FwModuleCall {
    unsigned size;    // sizeof(FwModuleCall) as the program was built
    const char* role; // what to run, e.g. "window", "print"
    int argc;         // the process's arguments as main() got them
    char** argv;
    const char* page; // "window": a page for the authoring window to open, or ""
};

// Runs call->role; returns the process's exit status. Errors are told on standard error
// (or in the window) by the module; nothing is thrown out of it.
int fw_module_main(const FwModuleCall* call);
using FwModuleEntry = int (*)(const FwModuleCall* call);
}
