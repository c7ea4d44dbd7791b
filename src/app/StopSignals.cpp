#include "app/StopSignals.h"

#include "app/TerminalText.h"
#include "core/OutputFile.h"

#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fw::app {

namespace {

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::mutex stopLock;
std::function<void(int)> stopHandler; // guarded by stopLock

// The command's own way to stop, taken once.
std::function<void(int)> TakeStopHandler() {
    std::lock_guard guard(stopLock);
    return std::exchange(stopHandler, nullptr);
}

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kStopSignals)
        sigaddset(&set, sig);
    return set;
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    }
    return "a signal";
}

void WriteAll(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

[[noreturn]] void Stop(const std::string& command, int sig) {
    const std::vector<std::string> unchanged = AbandonOutputs();
    std::string line = "folioweaver " + command + ": stopped by " + SignalName(sig);
    for (size_t i = 0; i < unchanged.size(); ++i)
        line += (i == 0 ? "; " : ", ") + TerminalSafe(unchanged[i]);
    if (!unchanged.empty()) line += " left as it was";
    // A progress line may be standing on the terminal: the message replaces it.
    if (::isatty(STDERR_FILENO) == 1) line = "\r\033[K" + line;
    WriteAll(line + "\n");
    // End by the signal itself, so that the parent sees how the command ended.
    std::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

} // namespace

void HandleStopSignals(std::string command) {
    const sigset_t set = StopSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([command = std::move(command), set] {
        while (true) {
            int sig = 0;
            while (::sigwait(&set, &sig) != 0) {
            }
            if (std::function<void(int)> stop = TakeStopHandler()) {
                stop(sig);
                continue;
            }
            Stop(command, sig);
        }
    }).detach();
}

void OnStopSignal(std::function<void(int signal)> stop) {
    std::lock_guard guard(stopLock);
    stopHandler = std::move(stop);
}

} // namespace fw::app
