// The windowed program: the content scheme and the engine's switches are set before the
// application object exists, then the main window is created (its creation decides the
// mode from the running file) and shown, in the language the locale asks for.
#include "app/window/Window.h"

#include "shell/MainWindow.h"
#include "shell/browser/EngineSwitches.h"
#include "shell/language/InterfaceLanguage.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fw::app {

namespace {

// Milliseconds since the process started (its start time in /proc/self/stat, counted in
// clock ticks since boot); -1 when that cannot be read.
long long MillisecondsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name (field 2) is in parentheses and may hold spaces; field 22 is the
    // start time, the 20th field after it.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return -1;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double started = std::strtod(field.c_str(), nullptr) / double(ticksPerSecond);
    const double seconds = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    return static_cast<long long>((seconds - started) * 1000);
}

// With FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE set, the program writes the time from process
// start to the end of the first page load on standard error and ends (status 0, or 1 when
// that load failed).
void ExitAfterFirstPage(shell::MainWindow& window) {
    const char* wanted = std::getenv("FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE");
    if (!wanted || !*wanted) return;
    QObject::connect(&window, &shell::MainWindow::PageLoaded, &window, [](bool ok) {
        static bool reported = false;
        if (reported) return;
        reported = true;
        std::fprintf(stderr, "first page %s: %lld ms after process start\n",
                     ok ? "shown" : "failed", MillisecondsSinceProcessStart());
        std::fflush(stderr);
        QCoreApplication::exit(ok ? 0 : 1);
    });
}

// The write end of the pipe that carries a stop signal to the window's thread.
int gStopWrite = -1;

void StopSignalArrived(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(gStopWrite, &byte, 1);
}

// SIGTERM (the session ending, `kill`) and SIGHUP (the terminal gone) end the window as the
// end of the desktop session does: what the reader did is kept, then the program ends with
// status 0. The handler only writes to a pipe; the window's thread does the rest. It is
// taken once (a second signal ends the process at once), and only for a signal still at its
// default action.
void EndWindowOnStopSignals(shell::MainWindow& window) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    gStopWrite = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
        notifier->setEnabled(false);
        window.EndSession();
    });
    for (int signal : {SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = StopSignalArrived;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

int RunWindow(int argc, char** argv, const std::string& page) {
    shell::PrepareBrowserEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Folioweaver"));
    // English for every locale but the Chinese ones and C/POSIX, before any window exists.
    shell::InstallInterfaceLanguage(application);
    shell::MainWindow window(QCoreApplication::applicationFilePath().toStdString(),
                             page.empty() ? QApplication::arguments().mid(1)
                                          : QStringList{QString::fromStdString(page)});
    // An eBook that cannot be read at all has been told to the reader: no window for it.
    if (window.OpenFailed()) return 1;
    QObject::connect(&window, &shell::MainWindow::StartFailed, &application,
                     [] { QCoreApplication::exit(1); });
    QObject::connect(&window, &shell::MainWindow::ApplicationEnd, &application,
                     &QApplication::quit);
    ExitAfterFirstPage(window);
    EndWindowOnStopSignals(window);
    window.show();
    return QApplication::exec();
}

} // namespace fw::app
