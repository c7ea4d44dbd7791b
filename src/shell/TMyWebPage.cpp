/*
 * A page type that leaves navigation and new-window decisions to hooks set by its owner, and shows
 * JavaScript's alert, confirm and prompt dialogs through the current prompts, parented to the view
 * that shows the page. Every instance uses the profile from SharedProfile.
 */
#include "shell/TMyWebPage.h"

#include "shell/ContentScheme.h"
#include "shell/Prompts.h"

#include <QWebEngineView>
#include <QWidget>

namespace fw::shell {

namespace {
QWidget* ViewOf(QWebEnginePage* page) {
    return QWebEngineView::forPage(page);
}
} // namespace

TMyWebPage::TMyWebPage(QObject* parent) : QWebEnginePage(SharedProfile(), parent) {}

bool TMyWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // With no hook set, every navigation is allowed.
    if (!BeforeNavigate || BeforeNavigate(url, type, isMainFrame)) return true;
    // Only refusals in the main frame are signalled, because only they end a request that the
    // browser is tracking.
    if (isMainFrame) emit NavigationRefused();
    return false;
}

QWebEnginePage* TMyWebPage::createWindow(WebWindowType type) {
    return NewWindow ? NewWindow(type) : nullptr;
}

void TMyWebPage::javaScriptAlert(const QUrl&, const QString& msg) {
    CurrentPrompts().Message(ViewOf(this), msg);
}

bool TMyWebPage::javaScriptConfirm(const QUrl&, const QString& msg) {
    return CurrentPrompts().Confirm(ViewOf(this), msg);
}

bool TMyWebPage::javaScriptPrompt(const QUrl&, const QString& msg, const QString& defaultValue,
                                  QString* result) {
    // The dialog starts with the page's default. Cancelling returns false and leaves *result as it
    // was.
    QString value = defaultValue;
    if (!CurrentPrompts().AskText(ViewOf(this), msg, value)) return false;
    if (result) *result = value;
    return true;
}

void TMyWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                          const QString&) {
    // A page's console output is not the reader's business.
}

} // namespace fw::shell
