#include "shell/forms/WindowFeedbackShell.h"

#include "authoring/OptionsModel.h"
#include "feedback/MailProgram.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browsing/NamedPage.h"
#include "shell/forms/SendingDialog.h"
#include "shell/language/PlainTexts.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/model/StoredPageOptions.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/FileChoosers.h"
#include "shell/platform/Prompts.h"
#include "shell/printing/ReceiptPage.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace fw::shell {

namespace {

// "Folioweaver 数据|*.fwd" as the toolkit's filter, in the interface's language:
// "Folioweaver 数据 (*.fwd)".
QString DialogFilter(const std::string& filter) {
    const QString text = PlainText(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return text;
    return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1) + QStringLiteral(")");
}

} // namespace

WindowFeedbackShell::WindowFeedbackShell(QWidget* window, const PresentedBook& book,
                                         SettingsStore& settings, BrowserHost& host,
                                         shell::ReceiptPage& receipts)
    : window_(window), book_(book), settings_(settings), host_(host), receipts_(receipts) {}

// The form actions' messages are the plain layer's: those marked for translation are shown
// in the interface's language (language/PlainTexts).
void WindowFeedbackShell::ShowMessage(const std::string& text) {
    CurrentPrompts().Message(window_, PlainText(text));
}

void WindowFeedbackShell::ShowError(const std::string& text) {
    CurrentPrompts().Error(window_, PlainText(text));
}

std::optional<std::string>
WindowFeedbackShell::AskSavePath(const feedback::SaveFileRequest& request) {
    QString suffix = QString::fromUtf8(request.defaultExtension);
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    const QString path = ChooseSaveFile(window_, QString::fromUtf8(request.title),
                                        DialogFilter(request.filter), suffix);
    if (path.isEmpty()) return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

feedback::PageOutcome WindowFeedbackShell::PrintPage(const std::string& path) {
    return receipts_.PrintAndWait(path);
}

feedback::PageOutcome WindowFeedbackShell::ShowPage(const std::string& path) {
    BrowserView* view = host_.View();
    if (!view) return feedback::PageOutcome::Failed;
    view->WaitUntilIdle();
    // The window closed meanwhile: nothing more is shown, and that is no fault.
    if (view->Retired()) return feedback::PageOutcome::Cancelled;
    bool ok = true;
    const auto loaded = QObject::connect(view->page(), &QWebEnginePage::loadFinished, view,
                                         [&ok](bool result) { ok = result; });
    // The page is the page's choice: shown only in the window, never handed out.
    const bool shown = ShowNamedPage(*view, book_, path);
    if (shown) view->WaitUntilIdle();
    QObject::disconnect(loaded);
    if (view->Retired()) return feedback::PageOutcome::Cancelled;
    return shown && ok ? feedback::PageOutcome::Done : feedback::PageOutcome::Failed;
}

feedback::SmtpResult WindowFeedbackShell::SendMail(const feedback::SmtpMail& mail) {
    SendingDialog dialog(window_);
    feedback::SmtpResult result = dialog.Send(mail);
    // The form actions show a failed mail; an aborted one is shown here, as not sent.
    if (result.outcome == feedback::SendOutcome::Aborted) ShowError(result.error);
    return result;
}

int WindowFeedbackShell::OpenMailProgram(const feedback::MailProgramRequest& request) {
    QStringList commandLine;
    for (const std::string& argument : feedback::XdgEmailArguments(request))
        commandLine.append(QString::fromUtf8(argument));
    return CurrentDesktop().RunMailProgram(commandLine);
}

OptionsRecord WindowFeedbackShell::CurrentOptions() {
    if (book_.PresentationMode()) return book_.Options() ? *book_.Options() : OptionsRecord();
    // While authoring, the page's settings as the options dialog gives them, so that the
    // feedback options apply in the preview.
    authoring::OptionsModel model;
    const std::string page = book_.CurrentDocument();
    if (!page.empty()) LoadPageOptions(settings_, page, model);
    return model.BuildOptions();
}

std::string WindowFeedbackShell::SmtpServer() {
    return book_.PresentationMode() ? book_.Tail().SmtpServer : std::string();
}

std::string WindowFeedbackShell::ExecutablePath() {
    return book_.Program().file;
}

std::string WindowFeedbackShell::WindowCaption() {
    return window_->windowTitle().toStdString();
}

void WindowFeedbackShell::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace fw::shell
