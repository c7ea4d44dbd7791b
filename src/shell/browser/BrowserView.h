#pragma once
// BrowserView: the browser control that the main window shows (and that a print action
// keeps hidden). Every part of the program navigates through NavigatePage, which puts the
// content scheme in front of an absolute path. The control also plays the host's part for
// the page: no context menu when the eBook forbids it, no scroll bars when the eBook
// hides them (chosen when the view is made), no border in kiosk mode, and the page's
// external object (window.external) is its own document.
//
// Links that end in a special name ("#FWBACK" ...) are mostly in-page links, which the
// engine follows without asking; the page bridge's script catches clicks on them and
// hands their names to SpecialLinkClicked instead.
//
// The view notes the reader's own mouse buttons and keys in the page for its page: only
// navigations with the reader behind them take anything out of the window.

#include "shell/browser/BrowserPage.h"
#include "shell/browser/PageBridge.h"

#include <QWebEngineView>

#include <string>

class QTimer;

namespace fw::shell {

class BrowserView : public QWebEngineView {
    Q_OBJECT
public:
    // `profile` is the window's profile (with its content scheme); `noScrollBars` makes a
    // view whose pages show no scroll bars.
    BrowserView(ContentProfile& profile, bool noScrollBars, QWidget* parent = nullptr);
    ~BrowserView() override;

    // Whom the program navigates for: the reader (its own loads, which count as the
    // reader's), or a page (a page that a page or the eBook named: see PlainPageTarget),
    // whose navigation never takes anything out of the window.
    enum class For { Reader, Page };

    // Navigates to the scheme prefix followed by `path` (UTF-8; may end in "#anchor").
    // With a target frame name, a frame of that name in the current document is navigated
    // when there is one; otherwise the whole page.
    void NavigatePage(const std::string& path, const std::string& targetFrame = {},
                      For requester = For::Reader);

    BrowserPage* Page() const { return page_; }

    // True from a navigation's request, or the start of a page load, until the page has
    // finished loading or the navigation was refused; never once the view is retired.
    bool Busy() const { return !retired_ && (busy_ || requested_); }
    // Processes events until the browser is no longer busy or the time has run out;
    // true when it is idle. A NestedWait while it runs; it ends when the view is retired.
    bool WaitUntilIdle(int timeoutMs = 30000);

    // The window is done with the view (it closes, or another view replaces this one): the
    // page's dialogs end and no more are shown, its load stops, the program navigates it no
    // more, and waits on it end at once. The view itself goes only once no wait runs.
    void Retire();
    bool Retired() const { return retired_; }
    // Stop only while busy, as the browser's Stop is meant.
    void StopLoading();

    // The URL and the title of the shown page (empty without a document).
    QString LocationURL() const;
    QString LocationName() const;
    bool HasDocument() const;

    // Host settings (set by the main window from the eBook's options).
    bool NoContextMenu = false;
    bool NoBorder = false;

signals:
    // NavigatePage was called: emitted before anything of that navigation reaches the
    // engine, so that what the window presents is followed before the page's first request
    // (the engine's loadStarted comes later, from the event loop).
    void NavigationRequested();
    // The view has been retired.
    void RetiredNow();
    // A special link's name ("#FWBACK" ...), clicked in the page.
    void SpecialLinkClicked(const QString& name);
    // A form of the eBook's form actions, submitted in the page (PageBridge).
    void FormSubmitted(const QString& action, const QString& fields, const QString& frame);
    // The reader asked for the page's context menu (where, on the screen); the engine's
    // own menu is never shown (its items open, save and copy what the window cannot).
    // Not emitted when the eBook has no context menu.
    void ContextMenuWanted(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Notes the reader's mouse buttons and keys on the view's widgets.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Navigates the shown page to `url` from inside it (as its links do); false when the
    // shown page is of another scheme or there is none.
    bool FromInsideThePage(const QUrl& url);

    BrowserPage* page_ = nullptr;
    PageBridge* bridge_ = nullptr;
    bool busy_ = false;
    bool retired_ = false;
    // A navigation asked for by NavigatePage whose load has not started yet. The engine
    // may drop a requested load without a word when another navigation overtakes it, so
    // the request counts only for a short while.
    bool requested_ = false;
    QTimer* requestTimer_ = nullptr;
};

} // namespace fw::shell
