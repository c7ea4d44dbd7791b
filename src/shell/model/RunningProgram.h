#pragma once
// The running program: the executable a window belongs to (its trailer decides whether the
// window presents an eBook or is the authoring window) and its command-line arguments.

#include <string>
#include <vector>

namespace fw::shell {

struct RunningProgram {
    std::string file;
    std::vector<std::string> arguments; // after the program name

    // The folder of the running file: program links and outside documents start there.
    std::string Folder() const;
    // The first command-line argument, which names a document to show; empty for none.
    std::string DocumentArgument() const;
};

} // namespace fw::shell
