// The windowed program: the content scheme and the engine's switches are set before the
// application object exists, then the main window is created (its creation decides the
// mode from the running file) and shown, in the language the locale asks for.
#include "app/window/Window.h"

#include "shell/MainWindow.h"
#include "shell/browser/EngineSwitches.h"
#include "shell/language/InterfaceLanguage.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>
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
    window.show();
    return QApplication::exec();
}

} // namespace fw::app
