/*
 * Keeps one lazily made process-wide shell state and passes each change of main page to the
 * content server.
 */
#include "shell/ShellState.h"

#include "content/ContentServer.h"

namespace fw::shell {

TShellState& ShellState() {
    static TShellState state;
    return state;
}

void SetCurrentDocument(const std::string& path) {
    ShellState().CurrentDocument = path;
    content::TheContentServer().SetCurrentDocument(path);
}

} // namespace fw::shell
