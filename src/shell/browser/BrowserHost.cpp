#include "shell/browser/BrowserHost.h"

#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browser/NewWindowCatcher.h"

#include <QVBoxLayout>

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
    // Every page goes before the profile it was made on.
    DestroyBrowsers();
}

void BrowserHost::CreateView(bool noScrollBars) {
    delete view_;
    view_ = new BrowserView(*profile_, noScrollBars, this);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    connect(view_->Page(), &BrowserPage::DialogEnded, this, &BrowserHost::PageDialogEnded);
    layout()->addWidget(view_);
    emit ViewCreated(view_);
}

QWebEnginePage* BrowserHost::NewWindowPage() {
    return catcher_ ? catcher_->NewPage() : nullptr;
}

void BrowserHost::ApplyOptions(bool noScrollBars, bool noContextMenu, bool kiosk) {
    if (noScrollBars) CreateView(true);
    if (!view_) return;
    view_->FNoContextMenu = noContextMenu;
    if (kiosk) {
        view_->FNo3DBorder = true;
        setFrameStyle(QFrame::NoFrame);
    }
}

void BrowserHost::AddAbovePage(QWidget* bar) {
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

void BrowserHost::KeepHidden(QObject* browser) {
    hidden_.emplace_back(browser);
}

bool BrowserHost::PageDialogUp() const {
    return view_ && view_->Page()->DialogUp();
}

void BrowserHost::EndPageDialogs() {
    if (view_) view_->Page()->EndDialogs();
}

void BrowserHost::DestroyBrowsers() {
    delete view_;
    view_ = nullptr;
    delete catcher_;
    catcher_ = nullptr;
    for (QPointer<QObject>& browser : hidden_)
        delete browser.data();
    hidden_.clear();
}

} // namespace fw::shell
