#pragma once
// The host panel ("HostPanel"): the client area that holds the window's browser view
// ("WebBrowser1"), and the owner of every browser of the window: the view, the hidden
// catcher of new windows, the hidden print page, and the window's profile that they are made on
// (bound to the session's content server). The view is made again, without scroll bars, when an
// eBook asks for none; parts that work with the view take it from here each time, and hear of a new
// one through ViewCreated. A bar that asks about the page (the network bar) sits above the view.

#include "shell/model/NavigationRules.h"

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
    // A hidden page that takes over a new window's navigation, decided in `context` (the
    // navigation rules' context of the window's eBook).
    QWebEnginePage* NewWindowPage(NavigationContext context);

    // The host's side of an eBook's options: a view without scroll bars, no context menu,
    // no border in kiosk mode.
    void ApplyOptions(bool noScrollBars, bool noContextMenu, bool kiosk);

    // A bar shown above the page (a question about the page), a child of the host from now.
    void AddAbovePage(QWidget* bar);

    // A hidden browser of the window (the print page of form actions), made on Profile():
    // the host deletes it with the other browsers (not owned before).
    void KeepHidden(QObject* browser);

    // The view goes, then the hidden browsers. While a wait runs on the window's thread
    // (NestedWait: a page's dialog, a page waited for, a print, a modal prompt) the code
    // around it still holds them: they are retired instead (hidden, the view's page
    // stopped, see BrowserView::Retire) and deleted from the event loop once no wait runs.
    // The same holds for a view that CreateView replaces.
    void DestroyBrowsers();
    // The window is to close once its waits have ended: the view is retired now, so that
    // what waits on its page ends at once.
    void RetireView();

signals:
    void ViewCreated(BrowserView* view);

private:
    // Deletes `browser` now, or once no wait runs.
    void Discard(QObject* browser);
    void DeleteRetired();

    std::unique_ptr<ContentProfile> profile_;
    BrowserView* view_ = nullptr;
    NewWindowCatcher* catcher_ = nullptr;
    std::vector<QPointer<QObject>> hidden_;
    // Browsers that went while a wait ran, deleted once none runs.
    std::vector<QPointer<QObject>> retired_;
    bool destroying_ = false;
};

} // namespace fw::shell
