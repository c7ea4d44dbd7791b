#pragma once
// The embedded modules: parts of the program built as shared modules whose bytes lie in the
// executable's read-only data (cmake/EmbeddedModules.cmake), loaded when a role needs one.
//
// Loading copies the module into a sealed memory file (memfd_create) and opens it with
// dlopen("/proc/self/fd/N"), all symbols bound at once (RTLD_NOW), so that a module that
// does not fit is told before anything runs. Where a memory file cannot be made or
// mapped for execution, the bytes go to a file in the process's private temporary folder
// (core/TempFiles), which is removed as soon as it is open. Nothing is written beside the
// program, and no file outlives the loading.

#include "app/ModuleCall.h"

#include <span>
#include <string>
#include <string_view>

namespace fw::app {

struct EmbeddedModule {
    const char* name;           // "window"
    const unsigned char* begin; // its bytes in the executable
    const unsigned char* end;
};

// The modules embedded in the executable (the table CMake generates).
std::span<const EmbeddedModule> EmbeddedModules();

// Loads the module `name` (once per process) and runs `role` of it with the process's
// arguments; returns its exit status. A module that cannot be loaded is told on standard
// error ("folioweaver: ...") and gives status 1.
int RunEmbeddedModule(std::string_view name, const char* role, int argc, char** argv,
                      const std::string& page = {});

} // namespace fw::app
