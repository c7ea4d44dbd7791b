#include "shell/platform/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace fw::shell {

namespace {

// The waits running on the window's thread, and what runs once they have all ended.
int gWaitsRunning = 0;
struct AfterWait {
    QPointer<QObject> context;
    std::function<void()> then;
};
std::vector<AfterWait> gAfterWaits;
bool gAfterWaitsPosted = false;

void RunAfterWaits() {
    gAfterWaitsPosted = false;
    // A wait began since this was posted: its end posts it again.
    if (gWaitsRunning > 0) return;
    for (AfterWait& after : std::exchange(gAfterWaits, {}))
        if (after.context) after.then();
}

// Not at once: the code that ended the last wait goes on first (it may still use what it
// waited with), and `then` runs from the event loop.
void PostAfterWaits() {
    if (gAfterWaitsPosted || gAfterWaits.empty() || !QCoreApplication::instance()) return;
    gAfterWaitsPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &RunAfterWaits);
}

} // namespace

NestedWait::NestedWait() {
    ++gWaitsRunning;
}

NestedWait::~NestedWait() {
    if (--gWaitsRunning == 0) PostAfterWaits();
}

bool NestedWait::Running() {
    return gWaitsRunning > 0;
}

void NestedWait::AfterWaits(QObject* context, std::function<void()> then) {
    gAfterWaits.push_back({context, std::move(then)});
    if (gWaitsRunning == 0) PostAfterWaits();
}

bool WaitFor(long long ms, const std::function<bool()>& done) {
    const NestedWait waiting;
    // Short slices: `done` is looked at again at least every 20 milliseconds.
    constexpr long long kSliceMs = 20;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(int(std::min(kSliceMs, ms - elapsed.elapsed())), &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace fw::shell
