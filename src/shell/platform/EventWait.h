#pragma once
// Waiting on the window's thread with the event loop running, so that pages load, timers
// fire and the window stays responsive meanwhile (the splash time, the close that waits for
// the first show to finish).
//
// Every such wait inside the program's own code is a NestedWait while it runs: these
// functions, the browser's WaitUntilIdle, the program's modal prompts, a page's dialog, a
// receipt printed and waited for, and a print in progress. The code around a wait holds
// the window's browsers (a view, its page, the hidden print page) and goes on with them
// once the wait ends, so while any wait runs no browser is deleted (BrowserHost keeps what
// goes until the waits have ended) and the window does not close (MainWindow closes once
// they have ended).

#include <functional>
#include <limits>

class QObject;

namespace fw::shell {

// Processes events until `done` holds or `ms` milliseconds have passed (at once when `ms`
// is not positive); returns `done()`.
bool WaitFor(long long ms, const std::function<bool()>& done);

// Processes events until `done` holds, however long that takes.
inline void WaitUntil(const std::function<bool()>& done) {
    WaitFor(std::numeric_limits<long long>::max(), done);
}

// One wait running on the window's thread, from its construction to its destruction.
class NestedWait {
public:
    NestedWait();
    ~NestedWait();
    NestedWait(const NestedWait&) = delete;
    NestedWait& operator=(const NestedWait&) = delete;

    // Whether any wait runs now.
    static bool Running();
    // Runs `then` from the event loop once no wait runs (soon, when none runs now), unless
    // `context` has gone by then. The window's thread only.
    static void AfterWaits(QObject* context, std::function<void()> then);
};

} // namespace fw::shell
