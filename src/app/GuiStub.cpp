// Placeholder until the window is built: the command line works without it.
#include "app/Gui.h"

#include <iostream>

namespace fw::app {
int RunGui(int, char**) {
    std::cerr << "folioweaver: the window is not available in this build; see --help\n";
    return 2;
}
} // namespace fw::app
