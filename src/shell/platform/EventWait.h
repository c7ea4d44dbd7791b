#pragma once
// Waiting on the window's thread with the event loop running, so that pages load, timers
// fire and the window stays responsive meanwhile (the splash time, the close that waits for
// the first show to finish).

#include <functional>
#include <limits>

namespace fw::shell {

// Processes events until `done` holds or `ms` milliseconds have passed (at once when `ms`
// is not positive); returns `done()`.
bool WaitFor(long long ms, const std::function<bool()>& done);

// Processes events until `done` holds, however long that takes.
inline void WaitUntil(const std::function<bool()>& done) {
    WaitFor(std::numeric_limits<long long>::max(), done);
}

} // namespace fw::shell
