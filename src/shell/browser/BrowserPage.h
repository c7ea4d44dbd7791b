#pragma once
// The page of every browser of a window: it asks its owner before each navigation
// and each new window, and routes the page's own prompts (alert, confirm, prompt) through
// the Prompts seam.
//
// It also keeps what tells the reader's navigations from a page's own: the reader's clicks
// and keys in the page (noted by the view), which the first link-clicked or form-submitted
// navigation uses up, and the frame navigations the program asked for itself. Requests of
// a page for the camera, the microphone, the location, the files of the disk or the
// handling of a URL scheme are refused.

#include "shell/navigation/NavigationRules.h"

#include <QWebEnginePage>

#include <functional>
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

signals:
    // A navigation of the main frame was refused: no page load follows it.
    void NavigationRefused();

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

    ContentProfile& profile_;
    bool readerInput_ = false;
    std::vector<QUrl> programNavigations_;
};

} // namespace fw::shell
