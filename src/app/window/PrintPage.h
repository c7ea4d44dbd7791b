#pragma once
// The window module's side of `folioweaver print EBOOK NAME -o FILE.pdf` (the command's
// help and its registration: src/app/commands/Print.cpp): the arguments after the
// command's name. Returns the exit status; exceptions of the plain layers (an eBook that
// cannot be read) reach the caller.

#include <string>
#include <vector>

namespace fw::app {
int RunPrintPage(const std::vector<std::string>& args);
}
