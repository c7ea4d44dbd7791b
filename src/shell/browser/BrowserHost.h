#pragma once
// The host panel ("HostPanel"): the client area that holds the window's browser view
// ("WebBrowser1"), and the owner of every browser of the window: the view, the hidden
// catcher of new windows, the hidden print page, and the window's profile that they are made on
// (bound to the session's content server). The view is made again, without scroll bars, when an
// eBook asks for none; parts that work with the view take it from here each time, and hear of a new
// one through ViewCreated. A bar that asks about the page (the network bar) sits above the view.

#include <QFrame>

#include <QPointer>

#include <memory>
#include <vector>

class QWebEnginePage;

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class BrowserView;
class ContentProfile;
class NewWindowCatcher;

class BrowserHost : public QFrame {
    Q_OBJECT
public:
    BrowserHost(content::ContentServer& server, QWidget* parent);
    ~BrowserHost() override;

    // Makes the view (none before; the old one goes when there is one).
    void CreateView(bool noScrollBars);
    // The view; nullptr before CreateView and after DestroyBrowsers.
    BrowserView* View() const { return view_; }
    // The window's profile (for browsers the window keeps hidden).
    ContentProfile& Profile() const { return *profile_; }
    // A hidden page that takes over a new window's navigation.
    QWebEnginePage* NewWindowPage();

    // The host's side of an eBook's options: a view without scroll bars, no context menu,
    // no border in kiosk mode.
    void ApplyOptions(bool noScrollBars, bool noContextMenu, bool kiosk);

    // A bar shown above the page (a question about the page), a child of the host from now.
    void AddAbovePage(QWidget* bar);

    // A hidden browser of the window (the print page of form actions), made on Profile():
    // the host deletes it with the other browsers (not owned before).
    void KeepHidden(QObject* browser);

    // The view goes, then the hidden browsers. Not while a page's dialog is up
    // (PageDialogUp): the window ends the dialog first (EndPageDialogs) and waits for
    // PageDialogEnded.
    void DestroyBrowsers();

    // A dialog of the view's page is up: the page waits inside the engine's call for it.
    bool PageDialogUp() const;
    // The window closes: the view's page dialog that is up ends, and no more are shown.
    void EndPageDialogs();

signals:
    void ViewCreated(BrowserView* view);
    // A dialog of the view's page has been answered.
    void PageDialogEnded();

private:
    std::unique_ptr<ContentProfile> profile_;
    BrowserView* view_ = nullptr;
    NewWindowCatcher* catcher_ = nullptr;
    std::vector<QPointer<QObject>> hidden_;
};

} // namespace fw::shell
