#pragma once
// Navigation control of the main window's browser. Every navigation the view announces is
// sorted by the navigation rules (NavigationRules) and carried out here: outside URLs and
// stored files the browser cannot show go to the desktop, program links start programs
// beside the eBook, special links ("#FWBACK" ...) trigger the action of their command once
// the browser is idle; new windows go to the hidden catcher (a second copy of the program)
// or, while authoring, are refused with a message. The window title, the status text, the
// progress panel and the page history box follow the browser.
//
// Only the reader's own navigations take anything out of the window: a link clicked, a
// form submitted. A page's script, a redirect or refresh, or a frame loading by itself is
// cancelled instead; a frame then shows the program's page about the target.
//
// The program's own page about a file it cannot show (ErrorPageUrls) is never a visit: it
// enters neither the page history box nor the history.

#include "shell/browser/BrowserPage.h"

#include <QObject>
#include <QUrl>

#include <string>

class QWidget;

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class Actions;
class BrowserHost;
class BrowserView;
class CoolBar;
class PresentedBook;
class StatusBarPart;

class NavigationController : public QObject {
    Q_OBJECT
public:
    NavigationController(QWidget* window, const PresentedBook& book,
                         const content::ContentServer& server, BrowserHost& host, Actions& actions,
                         CoolBar& coolBar, StatusBarPart& statusBar);

    // The decision for one navigation of the main browser.
    NavigationAnswer BeforeNavigate(const QUrl& url, const NavigationSource& source);
    // The page that takes a new window's navigation; nullptr: no window.
    QWebEnginePage* NewWindow();
    // The page's title becomes the window's; a new title enters the page history box.
    // The window's name of a page: its title, or its file's name when it has none.
    QString NameOf(const QString& title) const;
    // A visit, in the page history box and for the history pane.
    void RecordVisit(const QString& title);
    void TitleChange(const QString& title);
    // The link the mouse is over, on the status line.
    void StatusTextChange(const QString& url);
    // An entry of the page history box chosen: the browser goes there.
    void PageChosen(const QString& url);

    // Runs the command of a special link ("#FWBACK") once the browser is idle; one
    // command waits at a time (a later link replaces a waiting one).
    void PostSpecialCommand(const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The main browser finished loading a page (`ok` false: the load failed).
    void PageLoaded(bool ok);
    // A visit with a new title entered the page history box (the history pane adds it).
    void PageRecorded(const QString& title, const QString& url);

private:
    void Attach(BrowserView* view);
    void RunPendingCommand();
    void OpenOutsideDocument(const std::string& normalisedUrl);
    void StartProgramLink(const std::string& url);
    void OnSpecialLinkClicked(const QString& url);
    void OnUrlChanged(const QUrl& url);

    QWidget* window_;
    const PresentedBook& book_;
    const content::ContentServer& server_;
    BrowserHost& host_;
    Actions& actions_;
    CoolBar& coolBar_;
    StatusBarPart& statusBar_;
    std::string pendingCommand_;
};

} // namespace fw::shell
