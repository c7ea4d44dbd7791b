#pragma once
// The page of every browser of the process: it asks its owner before each navigation
// and each new window, and routes the page's own prompts (alert, confirm, prompt) through
// the Prompts seam.

#include <QWebEnginePage>

#include <functional>

namespace fw::shell {

class TMyWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit TMyWebPage(QObject* parent = nullptr);

    // Asked before the engine follows a navigation; false cancels it. Unset: allowed.
    std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame)> BeforeNavigate;
    // Asked when a page opens a new window; the page returned takes the navigation.
    // Unset or nullptr: no window.
    std::function<QWebEnginePage*(WebWindowType type)> NewWindow;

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
};

} // namespace fw::shell
