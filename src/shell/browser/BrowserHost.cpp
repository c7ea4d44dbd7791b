/*
 * Owns the window's profile and every browser made on it, and decides when each goes. Every
 * removal passes through Discard: it deletes at once unless a NestedWait is running, in which case
 * a view is retired and taken out of the layout, and the object waits in retired_ until AfterWaits
 * calls DeleteRetired. The destructor sets destroying_ first, so that everything is deleted in its
 * body, before the member profile_ is destroyed.
 */
#include "shell/browser/BrowserHost.h"

#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browser/NewWindowCatcher.h"
#include "shell/platform/EventWait.h"

#include <QVBoxLayout>

#include <utility>

namespace fw::shell {

BrowserHost::BrowserHost(content::ContentServer& server, QWidget* parent)
    : QFrame(parent), profile_(std::make_unique<ContentProfile>(server)) {
    setObjectName(QStringLiteral("HostPanel"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    catcher_ = new NewWindowCatcher(*profile_, this);
}

BrowserHost::~BrowserHost() {
    // Every page goes before the profile it was made on, now.
    destroying_ = true;
    DestroyBrowsers();
    DeleteRetired();
}

void BrowserHost::CreateView(bool noScrollBars) {
    // view_ is cleared before Discard, so View() never returns a view that is going.
    Discard(std::exchange(view_, nullptr));
    view_ = new BrowserView(*profile_, noScrollBars, this);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    layout()->addWidget(view_);
    emit ViewCreated(view_);
}

QWebEnginePage* BrowserHost::NewWindowPage(NavigationContext context) {
    return catcher_ ? catcher_->NewPage(std::move(context)) : nullptr;
}

void BrowserHost::ApplyOptions(bool noScrollBars, bool noContextMenu, bool kiosk) {
    // Only a view without scroll bars is made again; false keeps the current view.
    if (noScrollBars) CreateView(true);
    if (!view_) return;
    view_->NoContextMenu = noContextMenu;
    if (kiosk) {
        view_->NoBorder = true;
        setFrameStyle(QFrame::NoFrame);
    }
}

void BrowserHost::AddAbovePage(QWidget* bar) {
    // Index 0 puts the bar above the view and any bar added before.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

void BrowserHost::KeepHidden(QObject* browser) {
    hidden_.emplace_back(browser);
}

void BrowserHost::RetireView() {
    if (view_) view_->Retire();
}

void BrowserHost::DestroyBrowsers() {
    Discard(std::exchange(view_, nullptr));
    Discard(std::exchange(catcher_, nullptr));
    // hidden_ is emptied by the exchange, so a second call finds nothing to discard.
    for (QPointer<QObject>& browser : std::exchange(hidden_, {}))
        Discard(browser.data());
}

void BrowserHost::Discard(QObject* browser) {
    if (!browser) return;
    // A host being destroyed cannot wait for later deletion, since the retired browsers would
    // outlive the profile.
    if (destroying_ || !NestedWait::Running()) {
        delete browser;
        return;
    }
    if (auto* view = qobject_cast<BrowserView*>(browser)) {
        view->Retire();
        view->hide();
        layout()->removeWidget(view);
    }
    retired_.emplace_back(browser);
    // Each retired browser adds a callback; DeleteRetired empties the list, so the callbacks after
    // the first find nothing.
    NestedWait::AfterWaits(this, [this] { DeleteRetired(); });
}

void BrowserHost::DeleteRetired() {
    for (QPointer<QObject>& browser : std::exchange(retired_, {}))
        delete browser.data();
}

} // namespace fw::shell
