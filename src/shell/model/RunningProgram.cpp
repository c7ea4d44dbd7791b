#include "shell/model/RunningProgram.h"

#include "core/PathOps.h"

namespace fw::shell {

std::string RunningProgram::Folder() const {
    return std::string(FolderPart(file));
}

std::string RunningProgram::DocumentArgument() const {
    return arguments.empty() ? std::string() : arguments.front();
}

} // namespace fw::shell
