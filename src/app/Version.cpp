// folioweaver --version: the program's version, and the Qt and browser engine it is built
// with (from the build, so that the command loads no Qt library).
#include "app/Commands.h"
#include "reader/HelpCommands.h"

namespace fw::app {

std::string VersionText() {
    return "folioweaver " + std::string(reader::ProgramVersion()) + "\nbuilt with " +
           FW_BUILT_WITH + "\n";
}

} // namespace fw::app
