#include "shell/platform/Desktop.h"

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

Desktop& CurrentDesktop() {
    return gCurrent ? *gCurrent : gRealDesktop;
}

void SetDesktop(Desktop* desktop) {
    gCurrent = desktop;
}

} // namespace fw::shell
