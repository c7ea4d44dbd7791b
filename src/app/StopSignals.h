#pragma once
// Stopping a command by SIGINT (Ctrl+C), SIGTERM or SIGHUP. The three signals are blocked
// in every thread and taken by one thread of their own, which at once (also in the middle
// of a large file, whatever the coding threads are doing)
//  1. removes the temporary file of every output in progress (AbandonOutputs, which also
//     keeps any output from being created or put in place afterwards, so a command
//     stopped just before its rename cannot report success),
//  2. prints one line: what was stopped, by which signal, and the outputs left unchanged,
//  3. ends the process by the same signal (a shell shows the status 128 + its number).

#include <functional>
#include <string>

namespace fw::app {

// Call once, before any other thread is started; `command` names the command in the line.
void HandleStopSignals(std::string command);

// A command that ends cleanly on a stop signal (a server that closes its connections and
// exits with 0) names what to do instead of the steps above: the signal thread calls
// `stop` with the signal once. A second signal ends the process as above. An empty
// function puts the steps above back.
void OnStopSignal(std::function<void(int signal)> stop);

} // namespace fw::app
