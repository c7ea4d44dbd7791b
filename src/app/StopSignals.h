#pragma once
// Stopping a command by SIGINT (Ctrl+C), SIGTERM or SIGHUP. The three signals are blocked
// in every thread and taken by one thread of their own, which at once (also in the middle
// of a large file, whatever the coding threads are doing)
//  1. removes the temporary file of every output in progress (AbandonOutputs, which also
//     keeps any output from being created or put in place afterwards, so a command
//     stopped just before its rename cannot report success),
//  2. prints one line: what was stopped, by which signal, and the outputs left unchanged,
//  3. ends the process by the same signal (a shell shows the status 128 + its number).

#include <string>

namespace fw::app {

// Call once, before any other thread is started; `command` names the command in the line.
void HandleStopSignals(std::string command);

} // namespace fw::app
