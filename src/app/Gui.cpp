// The windowed program runs in the window module.
#include "app/Gui.h"

#include "app/EmbeddedModules.h"

namespace fw::app {

int RunGui(int argc, char** argv, const std::string& page) {
    return RunEmbeddedModule("window", "window", argc, argv, page);
}

} // namespace fw::app
