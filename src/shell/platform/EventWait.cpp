#include "shell/platform/EventWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace fw::shell {

bool WaitFor(long long ms, const std::function<bool()>& done) {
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
