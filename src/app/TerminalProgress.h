#pragma once
// A progress line on the terminal for long commands: redrawn in place on standard error
// at most ten times a second, and only when standard error is a terminal.

#include "authoring/CompileProgress.h"

#include <chrono>
#include <string>

namespace fw::app {

class TerminalProgress {
public:
    TerminalProgress();
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool Enabled() const { return enabled_; }
    // Draws the compile's state; always returns true (a stop by Ctrl+C or another signal
    // is handled by app/StopSignals, at once, not between files).
    bool Show(const authoring::CompileProgress& progress);
    // Removes the line.
    void Clear();

private:
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point last_{};
};

} // namespace fw::app
