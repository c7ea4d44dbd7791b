#pragma once
// The window module's side of app/Gui.h (what it does, FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE):
// the application object and the main window.

#include <string>

namespace fw::app {
int RunWindow(int argc, char** argv, const std::string& page);
}
