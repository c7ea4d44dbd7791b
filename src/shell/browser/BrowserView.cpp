#include "shell/browser/BrowserView.h"

#include "content/ContentUrl.h"
#include "shell/platform/EventTargets.h"
#include "shell/platform/EventWait.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <memory>
#include <utility>

namespace fw::shell {

namespace {

// How long a requested navigation may take to start before the request is taken as
// dropped.
constexpr int kRequestStartMs = 3000;
// How long the shown page may take to begin a navigation asked of it before the page is
// loaded from outside instead.
constexpr int kInsideStartMs = 1500;

} // namespace

BrowserView::BrowserView(ContentProfile& profile, bool noScrollBars, QWidget* parent)
    : QWebEngineView(parent) {
    page_ = new BrowserPage(profile, this);
    setPage(page_);
    page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, !noScrollBars);
    page_->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
    // The reader's input reaches the page's widget (the focus proxy, which the engine may
    // replace): it is seen on its way there.
    qApp->installEventFilter(this);

    bridge_ = new PageBridge(this);
    bridge_->InstallOn(page_);
    connect(bridge_, &PageBridge::SpecialLinkClicked, this, &BrowserView::SpecialLinkClicked);
    connect(bridge_, &PageBridge::FormSubmitted, this, &BrowserView::FormSubmitted);

    requestTimer_ = new QTimer(this);
    requestTimer_->setSingleShot(true);
    requestTimer_->setInterval(kRequestStartMs);
    auto requestEnded = [this] {
        requested_ = false;
        requestTimer_->stop();
    };
    connect(requestTimer_, &QTimer::timeout, this, requestEnded);
    connect(page_, &QWebEnginePage::loadStarted, this, [this, requestEnded] {
        busy_ = true;
        requestEnded();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this, requestEnded] {
        busy_ = false;
        requestEnded();
    });
    connect(page_, &BrowserPage::NavigationRefused, this, requestEnded);
}

BrowserView::~BrowserView() {
    retired_ = true;
    qApp->removeEventFilter(this);
    // The page goes before the view, as the engine wants.
    setPage(nullptr);
    delete page_;
}

void BrowserView::NavigatePage(const std::string& path, const std::string& targetFrame,
                               For requester) {
    if (retired_) return;
    emit NavigationRequested();
    QUrl url(QString::fromStdString(content::MakeContentUrl(path)), QUrl::TolerantMode);
    // A page's target is the page's navigation, in the window or in a frame.
    if (requester == For::Page) page_->ExpectPageNavigation(url);
    if (targetFrame.empty()) {
        // A jump to an anchor of the shown document loads nothing: nothing to wait for.
        const QUrl shown = page_->url();
        const bool sameDocument =
            url.hasFragment() && !shown.isEmpty() &&
            shown.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
        if (!sameDocument) {
            requested_ = true;
            requestTimer_->start();
        }
        // A page the program shows for the page goes as a link of the shown page would: from
        // inside it, in its own renderer. A load from outside may start a renderer of its
        // own first, which keeps the old page up for seconds on a busy machine.
        if (requester == For::Page && FromInsideThePage(url)) return;
        page_->load(url);
        return;
    }
    // A named frame of the current document, else the whole page. The frame's navigation
    // is the program's (for the reader), whatever the engine calls it.
    if (requester == For::Reader) page_->ExpectProgramNavigation(url);
    QJsonArray args{QString::fromStdString(targetFrame), url.toString(QUrl::FullyEncoded)};
    QString script =
        QStringLiteral("(function (a) {"
                       "  var frame = null;"
                       "  try { frame = window.frames[a[0]]; } catch (e) {}"
                       "  if (!frame || frame === window) return false;"
                       "  frame.location.href = a[1];"
                       "  return true;"
                       "})(%1)")
            .arg(QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [this, url](const QVariant& done) {
                             // Not for a view retired meanwhile (or going: the engine calls
                             // what is pending when the page goes, with no result).
                             if (!done.toBool() && !retired_) page_->load(url);
                         });
}

bool BrowserView::FromInsideThePage(const QUrl& url) {
    if (page_->url().scheme() != url.scheme() || !HasDocument()) return false;
    // The page's own script may hold its renderer: the load from outside follows when the
    // navigation has not begun in a while.
    auto started = std::make_shared<bool>(false);
    const QJsonArray args{url.toString(QUrl::FullyEncoded)};
    const QString script =
        QStringLiteral("(function (a) { window.location.assign(a[0]); return true; })(%1)")
            .arg(QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [this, url, started](const QVariant& done) {
                             if (std::exchange(*started, true)) return;
                             if (!done.toBool()) page_->load(url);
                         });
    QTimer::singleShot(kInsideStartMs, this, [this, url, started] {
        if (!std::exchange(*started, true)) page_->load(url);
    });
    return true;
}

bool BrowserView::WaitUntilIdle(int timeoutMs) {
    if (!Busy()) return true;
    const NestedWait waiting;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto quitWhenIdle = [&loop, this] {
        if (!Busy()) loop.quit();
    };
    auto done = connect(page_, &QWebEnginePage::loadFinished, &loop, quitWhenIdle);
    auto refused = connect(page_, &BrowserPage::NavigationRefused, &loop, quitWhenIdle);
    auto dropped = connect(requestTimer_, &QTimer::timeout, &loop, quitWhenIdle);
    auto retired = connect(this, &BrowserView::RetiredNow, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    while (Busy() && elapsed.elapsed() < timeoutMs) {
        timer.start(int(timeoutMs - elapsed.elapsed()));
        loop.exec();
    }
    disconnect(done);
    disconnect(refused);
    disconnect(dropped);
    disconnect(retired);
    return !Busy();
}

void BrowserView::Retire() {
    if (retired_) return;
    retired_ = true;
    requestTimer_->stop();
    page_->EndDialogs();
    page_->triggerAction(QWebEnginePage::Stop);
    emit RetiredNow();
}

void BrowserView::StopLoading() {
    if (Busy()) page_->triggerAction(QWebEnginePage::Stop);
}

QString BrowserView::LocationURL() const {
    return page_->url().toString();
}

QString BrowserView::LocationName() const {
    return page_->title();
}

bool BrowserView::HasDocument() const {
    return !page_->url().isEmpty();
}

bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::TouchBegin: {
        if (WidgetWithin(watched, this)) page_->NoteReaderInput();
        break;
    }
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

void BrowserView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (!NoContextMenu) emit ContextMenuWanted(event->globalPos());
}

} // namespace fw::shell
