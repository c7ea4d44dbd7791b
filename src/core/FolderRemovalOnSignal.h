#pragma once
// A folder of the process's own that must not outlive it, also when the process is ended
// by a signal (the desktop session ending, a terminal closed, Ctrl+C) rather than exiting.

#include <string>

namespace fw {

// From now on SIGTERM, SIGINT and SIGHUP remove the files directly in `folder` and then
// the folder, in the process that called this (not in a child made by fork()), and then
// end the process as the signal would have. Only signals still at their default action
// are taken over: one that the process ignores or handles itself is left alone. One
// folder per process; a second call does nothing.
void RemoveFolderOnTerminationSignals(const std::string& folder);

} // namespace fw
