#include "shell/browsing/BrowserCommands.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browsing/NamedPage.h"
#include "shell/model/PresentedBook.h"

#include <QWebEngineHistory>

namespace fw::shell {

BrowserCommands::BrowserCommands(const PresentedBook& book, BrowserHost& host, Actions& actions)
    : book_(book), host_(host), actions_(actions) {
    actions.Connect("mBack", this, [this] { Back(); });
    actions.Connect("mForward", this, [this] { Forward(); });
    actions.Connect("mHome", this, [this] { Home(); });
    actions.Connect("mStop", this, [this] { Stop(); });
    actions.Connect("mRefresh", this, [this] { Refresh(); });
    actions.Connect("mCopy", this, [this] { Copy(); });
    actions.Connect("mSelectAll", this, [this] { SelectAll(); });
}

void BrowserCommands::Back() {
    BrowserView* view = host_.View();
    if (!view) return;
    if (view->history()->canGoBack()) {
        view->back();
        return;
    }
    ShowHome(*view);
}

void BrowserCommands::Forward() {
    BrowserView* view = host_.View();
    if (view && view->history()->canGoForward()) view->forward();
}

void BrowserCommands::Home() {
    if (BrowserView* view = host_.View()) ShowHome(*view);
}

void BrowserCommands::ShowHome(BrowserView& view) {
    const std::string& home = book_.CurrentDocument();
    if (home.empty()) return;
    // An eBook's home page is the eBook's choice; the page the author previews is the
    // author's own.
    if (book_.PresentationMode())
        ShowNamedPage(view, book_, home);
    else
        view.NavigatePage(home);
}

void BrowserCommands::Stop() {
    if (BrowserView* view = host_.View()) view->StopLoading();
}

void BrowserCommands::Refresh() {
    if (BrowserView* view = host_.View()) view->Page()->triggerAction(QWebEnginePage::Reload);
}

void BrowserCommands::Copy() {
    BrowserView* view = host_.View();
    if (!actions_.Allowed("mCopy") || !view) return;
    view->Page()->triggerAction(QWebEnginePage::Copy);
}

void BrowserCommands::SelectAll() {
    if (BrowserView* view = host_.View()) view->Page()->triggerAction(QWebEnginePage::SelectAll);
}

} // namespace fw::shell
