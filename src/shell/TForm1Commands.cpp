// The browser commands of the menus and the tool bar: open (authoring), close, copy,
// select all, the bar switches and text labels, stop, refresh, back, forward and home.
#include "shell/TForm1.h"

#include "core/ReadAheadCache.h"
#include "shell/ShellState.h"
#include "shell/browser/BrowserView.h"
#include "shell/platform/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QWebEngineHistory>

namespace fw::shell {

void TForm1::mOpenClick() {
    QString chosen =
        CurrentPrompts().OpenFileName(this, QStringLiteral("打开 HTML 文件"),
                                      QStringLiteral("HTML 文件 (*.htm *.html)"), QString());
    // Cancelling the dialog yields an empty name, and the page now shown stays as it is.
    if (chosen.isEmpty()) return;
    // The main page is stored before navigating, so the content server already resolves
    // root-relative links of the new page against its folder.
    SetCurrentDocument(chosen.toStdString());
    WebBrowser1->NavigatePage(ShellState().CurrentDocument);
}

void TForm1::mCloseClick() {
    const TShellState& state = ShellState();
    // With Ctrl held, closing also deletes the eBook's registry key through UseSettings, but only
    // when the eBook has a key name. The close() call that follows still passes through
    // closeEvent, which refuses it before the first show or, for a kiosk eBook, until the exit
    // link.
    if ((QApplication::queryKeyboardModifiers() & Qt::ControlModifier) &&
        !state.Keys.eBookKey.empty())
        UseSettings(false, [&] { registry_.DeleteKey(state.Keys.eBookKey); });
    close();
}

void TForm1::mCopyClick() {
    // Copy is refused only in presentation mode when the options record forbids it. The browser is
    // null once FormClose has deleted it.
    if (!ShellState().Allowed(&TCompilerOptions::AllowCopy) || !WebBrowser1) return;
    WebBrowser1->Page()->triggerAction(QWebEnginePage::Copy);
}

void TForm1::mSelectAllClick() {
    if (WebBrowser1) WebBrowser1->Page()->triggerAction(QWebEnginePage::SelectAll);
}

void TForm1::mToolbarClick() {
    QAction* item = MenuItem(QStringLiteral("mToolbar"));
    // The item's check mark has already been switched by the click.
    CoolBar1->setVisible(item->isChecked());
    SaveInterface();
}

void TForm1::mStatusBarClick() {
    QAction* item = MenuItem(QStringLiteral("mStatusBar"));
    StatusBar->setVisible(item->isChecked());
    SaveInterface();
}

void TForm1::mTextLabelsClick() {
    SetToolbarCaptions(!captions_, true);
}

void TForm1::mStopClick() {
    if (WebBrowser1) WebBrowser1->StopLoading();
}

void TForm1::mRefreshClick() {
    if (WebBrowser1) WebBrowser1->Page()->triggerAction(QWebEnginePage::Reload);
}

void TForm1::mBackClick() {
    if (!WebBrowser1) return;
    // With no page to go back to, Back goes to the main page instead. It does nothing when there
    // is no main page.
    if (WebBrowser1->history()->canGoBack()) {
        WebBrowser1->back();
        return;
    }
    const std::string& home = ShellState().CurrentDocument;
    if (!home.empty()) WebBrowser1->NavigatePage(home);
}

void TForm1::mForwardClick() {
    if (WebBrowser1 && WebBrowser1->history()->canGoForward()) WebBrowser1->forward();
}

void TForm1::mHomeClick() {
    const std::string& home = ShellState().CurrentDocument;
    if (WebBrowser1 && !home.empty()) WebBrowser1->NavigatePage(home);
}

void TForm1::mAboutClick() {
    // Ctrl held with the about command opens another eBook for inspection instead of showing the
    // about message.
    if (QApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        InspectEBook();
        return;
    }
    CurrentPrompts().Message(this, QStringLiteral("产品 Folioweaver 2000 V1.67"));
}

// exiting_ is set so that closeEvent accepts a later close even for a kiosk eBook. Ending the
// application is left to whatever handles ApplicationEnd.
void TForm1::ExitCommand() {
    HideSplash();
    exiting_ = true;
    hide();
    emit ApplicationEnd();
}

// Reads the counters of the process-wide read-ahead cache. FormClose shows this text when Ctrl and
// Shift are held at close.
QString TForm1::CacheStatisticsText() const {
    const TReadAheadCache& cache = ReadAheadCache();
    return QStringLiteral("Cache Statistics:\r\nHits %1 Misses %2\r\n%3 Slots of %4 bytes")
        .arg(cache.Hits())
        .arg(cache.Misses())
        .arg(cache.SlotCount())
        .arg(cache.SlotSize());
}

} // namespace fw::shell
