#pragma once
// The windowed program: the authoring window, or the viewer of the eBook appended to
// the running executable. It runs in the window module (src/app/window), which brings the
// browser engine and the widgets; the command line never maps them. Returns the
// application's exit status: 1 when the eBook cannot be read at all (after one message
// saying why; no window stays open), or when the window module cannot be loaded.
//
// Start-up timing: with the environment variable FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE set
// (to anything but the empty string), the window writes one line on standard error when
// its first page has finished loading,
//     first page shown: 412 ms after process start
// ("failed" instead of "shown" when that load failed), and the program ends with status
// 0 (1 after a failed load). The time counts from the process's start as the system
// recorded it (10 ms steps). Unset, nothing changes.
//
// `page` (authoring only: the running file carries no eBook) is a page to open in the
// authoring window in place of the page open at its last close.

#include <string>

namespace fw::app {
int RunGui(int argc, char** argv, const std::string& page = {});
}
