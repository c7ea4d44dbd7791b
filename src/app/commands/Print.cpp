// folioweaver print EBOOK NAME -o FILE.pdf: the page is laid out by the browser engine, so
// the command runs in the window module (src/app/window/PrintPage).
#include "app/Commands.h"
#include "app/EmbeddedModules.h"

#include <string>
#include <vector>

namespace fw::app {

namespace {

int RunPrint(const std::vector<std::string>& args) {
    // The module takes the arguments as main() got them: the program, "print", then args.
    std::vector<std::string> strings{"folioweaver", "print"};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return RunEmbeddedModule("window", "print", int(strings.size()), argv.data());
}

} // namespace

FW_COMMAND("print", "print EBOOK NAME -o FILE.pdf",
           "print one stored page to a PDF file, with its header and footer", RunPrint);

} // namespace fw::app
