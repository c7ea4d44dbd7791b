#pragma once
// A progress line on the terminal for long commands: redrawn in place on standard error
// at most ten times a second, and only when standard error is a terminal.

#include "authoring/CompileProgress.h"

#include <chrono>
#include <string>
#include <string_view>

namespace fw::app {

class TerminalProgress {
public:
    TerminalProgress();
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool Enabled() const { return enabled_; }
    // Draws the compile's state; returns false once Ctrl+C was pressed (cancel).
    bool Show(const authoring::TCompileProgress& progress);
    // Removes the line.
    void Clear();

private:
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point last_{};
};

// Text from a file for the terminal: control characters shown as \xNN, so that names
// read from a damaged or hostile eBook cannot drive the terminal. That includes the C1
// controls (U+0080 to U+009F) written in UTF-8, which terminals take as controls too
// (U+009B starts an escape sequence as ESC [ does).
std::string TerminalSafe(std::string_view text);

} // namespace fw::app
