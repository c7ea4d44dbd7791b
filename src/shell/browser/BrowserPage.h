#pragma once
// The page of every browser of a window: it asks its owner before each navigation
// and each new window, and routes the page's own dialogs (alert, confirm, prompt) through
// the Prompts seam as PageDialogs decides: from the second dialog since the main page's
// navigation on, the reader may end the page's dialogs; a page that prints answers every
// dialog itself (DismissDialogs), and so does a window that closes (EndDialogs).
//
// It also keeps what tells the reader's navigations from a page's own: the reader's clicks
// and keys in the page (noted by the view), which the first link-clicked or form-submitted
// navigation uses up, and the frame navigations the program asked for itself. Requests of
// a page for the camera, the microphone, the location, the files of the disk or the
// handling of a URL scheme are refused.

#include "shell/browser/PageDialogs.h"
#include "shell/model/NavigationRules.h"
#include "shell/platform/Prompts.h"

#include <QWebEnginePage>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fw::shell {

class ContentProfile;

// What the owner answers for one navigation.
enum class NavigationAnswer {
    Accept,      // the engine goes on
    Refuse,      // the navigation is cancelled
    ShowInFrame, // a frame's navigation: the frame shows the program's own page about the
                 // target instead (refused like Refuse in the main frame)
};

class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    // A page on the window's profile.
    explicit BrowserPage(ContentProfile& profile, QObject* parent = nullptr);

    // Asked before the engine follows a navigation. Unset: accepted.
    std::function<NavigationAnswer(const QUrl& url, const NavigationSource& source)> BeforeNavigate;
    // Asked when a page opens a new window; the page returned takes the navigation.
    // Unset or nullptr: no window.
    std::function<QWebEnginePage*(WebWindowType type)> NewWindow;

    // The reader pressed a mouse button or a key in the page's view.
    void NoteReaderInput();
    // Uses up the reader's input for a form submission that came over the page bridge
    // instead of a navigation; true when the reader's input was there to take.
    bool TakeReaderInput() { return std::exchange(readerInput_, false); }
    // The program itself is about to navigate a frame to `url` (for the reader).
    void ExpectProgramNavigation(const QUrl& url);

    // No dialog of the page is shown: each is answered as dismissed (alert closed, confirm
    // and prompt cancelled). For pages that print, which no reader looks at.
    void DismissDialogs() { dialogs_.DismissAll(); }
    // The window closes: a dialog of the page that is up ends (as closed), and no later one
    // is shown.
    void EndDialogs();
    // A dialog of the page is up (its answer not yet given).
    bool DialogUp() const { return dialogsUp_ > 0; }
    // The program is about to navigate the page or a frame to `url`, a page that a page or
    // the eBook named: that navigation is no one's but the page's (NavigationSource's
    // pageRequest). Matched by the file the URL names (escapes decoded, folder steps
    // resolved), so that the engine's spelling of the URL makes no difference.
    void ExpectPageNavigation(const QUrl& url);

signals:
    // A navigation of the main frame was refused: no page load follows it.
    void NavigationRefused();
    // A dialog of the page has been answered (the page goes on once this returns).
    void DialogEnded();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    bool TakeProgramNavigation(const QUrl& url);
    bool TakePageNavigation(const QUrl& url);
    // Shows one dialog of the page, or answers it as dismissed; nothing: dismissed.
    std::optional<PageDialogAnswer> RunDialog(PageDialogRequest request);

    ContentProfile& profile_;
    bool readerInput_ = false;
    std::vector<QUrl> programNavigations_;
    std::vector<std::string> pageNavigations_;
    PageDialogs dialogs_;
    int dialogsUp_ = 0;
};

// The answer of a page that stays with the eBook's own pages (and what pages make
// themselves): a navigation the rules let proceed is accepted, any other refused, nothing
// handed to the desktop. For the hidden pages that print.
NavigationAnswer StayWithBookPages(const QUrl& url, const NavigationSource& source);

} // namespace fw::shell
