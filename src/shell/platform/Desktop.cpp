#include "shell/platform/Desktop.h"

#include "shell/model/DarkPagesSetting.h"
#include "shell/platform/EventWait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>

namespace fw::shell {

namespace {
Desktop gRealDesktop;
Desktop* gCurrent = nullptr;

// The settings portal's colour scheme, when a portal runs on the session bus and answers
// within a moment (the portal is never started for it).
std::optional<PortalColorScheme> PortalScheme() {
    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service))
        return std::nullopt;
    QDBusMessage read = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(read, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The value comes wrapped in a variant, or two.
    QVariant value = reply.arguments().first();
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::UInt) return std::nullopt;
    return PortalSchemeOf(value.toUInt());
}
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

bool Desktop::PrefersDarkColours() {
    DesktopColours desktop;
    desktop.portal = PortalScheme();
    const QPalette palette = QGuiApplication::palette();
    desktop.windowLightness = palette.color(QPalette::Window).lightness();
    desktop.textLightness = palette.color(QPalette::WindowText).lightness();
    return DesktopPrefersDark(desktop);
}

} // namespace fw::shell
