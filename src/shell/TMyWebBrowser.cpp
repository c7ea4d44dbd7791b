/*
 * A web view that owns its page, puts two scripts into every document and frame, and tracks
 * whether a navigation is under way so that callers can wait for it. Two flags record that state:
 * busy_ runs from loadStarted to loadFinished, and requested_ runs from a NavigatePage call until
 * a load starts or finishes, the page refuses it, or the request timer fires. WaitUntilIdle runs
 * an event loop that wakes on those same signals. Clicks on special links travel from the page
 * through a web channel object named "fwHost" and leave as SpecialLinkClicked. An application-wide
 * event filter reports the reader's input inside the view to the page.
 */
#include "shell/TMyWebBrowser.h"

#include "content/ContentUrl.h"
#include "shell/NavigationRules.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace fw::shell {

// Only the constructor reads this, so a change affects browsers made after it, not existing ones.
bool TMyWebBrowser::NoScrollBars = false;

namespace {

// How long a requested navigation may take to start before the request is taken as
// dropped.
constexpr int kRequestStartMs = 3000;

// The page's external object is its own document.
const char* kExternalScript = R"JS(
(function () {
    try {
        Object.defineProperty(window, 'external',
            { value: document, writable: true, configurable: true });
    } catch (e) {
        try { window.external = document; } catch (e2) {}
    }
})();
)JS";

// Catches clicks on special links before the engine follows them.
QString SpecialLinkScript() {
    // Qt's web channel client library is put first in the source so that the click script below
    // can build a QWebChannel.
    QFile channelJs(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (channelJs.open(QIODevice::ReadOnly)) source = QString::fromUtf8(channelJs.readAll());
    QJsonArray names;
    // The names go in as a JSON array, and that array's text replaces %1 in the script.
    for (auto name : kSpecialLinkNames)
        names.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    // The listener runs in the capture phase, before the page's own handlers. It climbs from the
    // click target to the nearest a or area element that has an href. It then looks for a name
    // that the URL ends with; if several match, the last one in list order wins. Example:
    // ".../x/NAME" matches NAME. A match cancels the engine's navigation, and clicks made before
    // the channel connects wait in `waiting` until it does.
    source += QStringLiteral(R"JS(
(function () {
    var names = %1;
    var host = null, waiting = [];
    if (typeof qt !== 'undefined' && qt.webChannelTransport) {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            host = channel.objects.fwHost;
            waiting.forEach(function (url) { host.specialLink(url); });
            waiting = [];
        });
    }
    document.addEventListener('click', function (event) {
        var node = event.target;
        while (node && !(node.href !== undefined && node.tagName &&
                         /^(a|area)$/i.test(node.tagName)))
            node = node.parentNode;
        if (!node) return;
        var url = String(node.href);
        var found = null;
        for (var i = 0; i < names.length; i++) {
            if (url.length >= names[i].length &&
                url.substring(url.length - names[i].length) === names[i])
                found = names[i];
        }
        if (found === null) return;
        event.preventDefault();
        if (host) host.specialLink(found); else waiting.push(found);
    }, true);
})();
)JS")
                  .arg(QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)));
    return source;
}

} // namespace

void THostBridge::specialLink(const QString& name) {
    // The name from the page is checked against the list again, so only known names are emitted
    // and anything else is ignored.
    for (auto known : kSpecialLinkNames) {
        if (name == QLatin1String(known.data(), qsizetype(known.size()))) {
            emit SpecialLinkClicked(name);
            return;
        }
    }
}

TMyWebBrowser::TMyWebBrowser(QWidget* parent) : QWebEngineView(parent) {
    page_ = new TMyWebPage(this);
    setPage(page_);
    page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, !NoScrollBars);
    page_->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
    // The reader's input reaches the page's widget (the focus proxy, which the engine may
    // replace): it is seen on its way there.
    qApp->installEventFilter(this);

    // The channel lives in the ApplicationWorld, where the link script also runs, so that script
    // finds qt.webChannelTransport while the page's own scripts in the main world do not.
    bridge_ = new THostBridge(this);
    channel_ = new QWebChannel(this);
    channel_->registerObject(QStringLiteral("fwHost"), bridge_);
    page_->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);
    connect(bridge_, &THostBridge::SpecialLinkClicked, this, &TMyWebBrowser::SpecialLinkClicked);
    InstallPageScripts();

    // The timer is single-shot at kRequestStartMs. If no load starts or finishes and no refusal
    // comes in that time, requested_ clears on its own.
    requestTimer_ = new QTimer(this);
    requestTimer_->setSingleShot(true);
    requestTimer_->setInterval(kRequestStartMs);
    // This one handler ends a request for every outcome: start, finish, refusal or timeout.
    auto requestEnded = [this] {
        requested_ = false;
        requestTimer_->stop();
    };
    connect(requestTimer_, &QTimer::timeout, this, requestEnded);
    // After loadStarted, the load itself keeps the browser busy through busy_, so the request flag
    // is no longer needed.
    connect(page_, &QWebEnginePage::loadStarted, this, [this, requestEnded] {
        busy_ = true;
        requestEnded();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this, requestEnded] {
        busy_ = false;
        requestEnded();
    });
    // A refused main-frame navigation produces no load signals, so without this requested_ would
    // stay set until the timer ran out.
    connect(page_, &TMyWebPage::NavigationRefused, this, requestEnded);
}

TMyWebBrowser::~TMyWebBrowser() {
    // The filter is removed first so that the application stops passing events to an object that
    // is being destroyed.
    qApp->removeEventFilter(this);
    // The page goes before the view, as the engine wants.
    setPage(nullptr);
    // page_ has this view as its parent, but it is deleted here, after being detached and while
    // the view still exists.
    delete page_;
}

void TMyWebBrowser::InstallPageScripts() {
    // Runs in the main world so that the page's own scripts see window.external set to the
    // document. It runs at document creation in every frame.
    QWebEngineScript external;
    external.setName(QStringLiteral("fw-external"));
    external.setSourceCode(QString::fromUtf8(kExternalScript));
    external.setInjectionPoint(QWebEngineScript::DocumentCreation);
    external.setWorldId(QWebEngineScript::MainWorld);
    external.setRunsOnSubFrames(true);
    page_->scripts().insert(external);

    // Runs in the ApplicationWorld, so its channel and click handler stay out of the page's script
    // world.
    QWebEngineScript links;
    links.setName(QStringLiteral("fw-special-links"));
    links.setSourceCode(SpecialLinkScript());
    links.setInjectionPoint(QWebEngineScript::DocumentCreation);
    links.setWorldId(QWebEngineScript::ApplicationWorld);
    links.setRunsOnSubFrames(true);
    page_->scripts().insert(links);
}

void TMyWebBrowser::NavigatePage(const std::string& path, const std::string& targetFrame) {
    QUrl url(QString::fromStdString(content::MakeContentUrl(path)), QUrl::TolerantMode);
    if (targetFrame.empty()) {
        // A jump to an anchor of the shown document loads nothing: nothing to wait for.
        const QUrl shown = page_->url();
        // Example: with "a.htm#top" shown, a request for "a.htm#s2" counts as the same document
        // and sets no request. A request for "b.htm#s2" does set one.
        const bool sameDocument =
            url.hasFragment() && !shown.isEmpty() &&
            shown.adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
        if (!sameDocument) {
            requested_ = true;
            requestTimer_->start();
        }
        page_->load(url);
        return;
    }
    // A named frame of the current document, else the whole page. The frame's navigation
    // is the program's, whatever the engine calls it.
    page_->ExpectProgramNavigation(url);
    // The frame name and URL are passed as a JSON array so they reach the script safely quoted.
    // The script returns false when the frame is missing, its lookup throws, or the name resolves
    // to the window itself.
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
                             // If the frame could not be navigated, the callback loads the URL
                             // into the whole page instead.
                             if (!done.toBool()) page_->load(url);
                         });
}

bool TMyWebBrowser::WaitUntilIdle(int timeoutMs) {
    // When the browser is not busy, the function returns at once and no loop runs.
    if (!Busy()) return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Each wake-up checks Busy() again. A loadFinished that is followed by another navigation
    // therefore keeps the loop waiting.
    auto quitWhenIdle = [&loop, this] {
        if (!Busy()) loop.quit();
    };
    auto done = connect(page_, &QWebEnginePage::loadFinished, &loop, quitWhenIdle);
    auto refused = connect(page_, &TMyWebPage::NavigationRefused, &loop, quitWhenIdle);
    auto dropped = connect(requestTimer_, &QTimer::timeout, &loop, quitWhenIdle);
    QElapsedTimer elapsed;
    elapsed.start();
    // Example: with timeoutMs 5000, a wake-up at 1200 ms while still busy restarts the deadline
    // timer at 3800 ms.
    while (Busy() && elapsed.elapsed() < timeoutMs) {
        timer.start(int(timeoutMs - elapsed.elapsed()));
        loop.exec();
    }
    // The connections are removed before the loop and the timer go out of scope.
    disconnect(done);
    disconnect(refused);
    disconnect(dropped);
    // Returns false when the time ran out while the browser was still busy.
    return !Busy();
}

void TMyWebBrowser::StopLoading() {
    if (Busy()) page_->triggerAction(QWebEnginePage::Stop);
}

QString TMyWebBrowser::LocationURL() const {
    return page_->url().toString();
}

QString TMyWebBrowser::LocationName() const {
    return page_->title();
}

bool TMyWebBrowser::HasDocument() const {
    // A page that has never loaded anything has an empty URL.
    return !page_->url().isEmpty();
}

// The filter is installed on the whole application, so it sees events for every widget in the
// program. Only those aimed at the view or one of its descendants, such as the engine's focus
// proxy, count as the reader's input. The base result is always returned, so no event is
// swallowed.
bool TMyWebBrowser::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::TouchBegin: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) page_->NoteReaderInput();
        break;
    }
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

void TMyWebBrowser::contextMenuEvent(QContextMenuEvent* event) {
    // When FNoContextMenu is set, the event is accepted and dropped: no menu appears and the event
    // does not pass to the parent.
    if (FNoContextMenu) {
        event->accept();
        return;
    }
    QWebEngineView::contextMenuEvent(event);
}

} // namespace fw::shell
