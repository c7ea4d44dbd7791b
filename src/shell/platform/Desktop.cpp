#include "shell/platform/Desktop.h"

#include "shell/platform/EventWait.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace fw::shell {

namespace {
Desktop gRealDesktop;
Desktop* gCurrent = nullptr;
} // namespace

bool Desktop::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool Desktop::StartProgram(const QString& program, const QStringList& arguments,
                           const QString& workingFolder) {
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool Desktop::StartSelf(const QStringList& arguments) {
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
}

int Desktop::RunMailProgram(const QStringList& commandLine) {
    if (commandLine.isEmpty()) return -1;
    QProcess process;
    process.setProgram(commandLine.first());
    process.setArguments(commandLine.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) return -1;
    // The mail program opens its message window and returns; the window stays responsive
    // meanwhile.
    WaitUntil([&process] { return process.state() == QProcess::NotRunning; });
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

bool Desktop::HasUrlHandler(const QString& scheme) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForStarted()) return false;
    WaitUntil([&query] { return query.state() == QProcess::NotRunning; });
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

Desktop& CurrentDesktop() {
    return gCurrent ? *gCurrent : gRealDesktop;
}

void SetDesktop(Desktop* desktop) {
    gCurrent = desktop;
}

} // namespace fw::shell
