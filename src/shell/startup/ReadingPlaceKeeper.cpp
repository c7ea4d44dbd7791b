#include "shell/startup/ReadingPlaceKeeper.h"

#include "core/RegistryKeys.h"
#include "reader/Locations.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserPage.h"
#include "shell/browser/BrowserView.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/explorer/KeptLocation.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QTimer>

#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>
#include <numeric>
#include <utility>

namespace fw::shell {

namespace {

// How long after a change it is written: scrolling and dragging make many changes.
constexpr int kWriteDelayMs = 250;

// The window's rectangle moved and shrunk as needed to lie on a screen, so that a place
// recorded on a screen that is gone does not put the window out of reach.
QRect OnAScreen(QRect rect) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        if (screen->availableGeometry().intersects(rect)) return rect;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return rect;
    const QRect area = primary->availableGeometry();
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveTopLeft(area.topLeft());
    return rect;
}

} // namespace

ReadingPlaceKeeper::ReadingPlaceKeeper(QMainWindow* window, const PresentedBook& book,
                                       SettingsStore& settings,
                                       const content::ContentServer& server, BrowserHost& host,
                                       ExplorerBar& explorer)
    : QObject(window), window_(window), book_(book), settings_(settings), server_(server),
      host_(host), explorer_(explorer) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(kWriteDelayMs);
    connect(timer_, &QTimer::timeout, this, &ReadingPlaceKeeper::Flush);
    window_->installEventFilter(this);
    explorer_.installEventFilter(this);
    if (QSplitter* row = Row())
        connect(row, &QSplitter::splitterMoved, this, &ReadingPlaceKeeper::NoteExplorer);
    // The view is made again when an eBook's options ask for another kind of view.
    connect(&host_, &BrowserHost::ViewCreated, this, &ReadingPlaceKeeper::WatchView);
    WatchView(host_.View());
}

// A window that goes without being closed (the program ends otherwise) keeps the place too.
ReadingPlaceKeeper::~ReadingPlaceKeeper() {
    Flush();
}

QSplitter* ReadingPlaceKeeper::Row() const {
    return qobject_cast<QSplitter*>(explorer_.parentWidget());
}

bool ReadingPlaceKeeper::Reopen(BrowserView& view, bool pageNamed) {
    // Another eBook opened in the window: what the reader did in the last one is kept there.
    Flush();
    key_.clear();
    written_.reset();
    pendingScroll_.reset();
    startsAtHome_ = false;
    current_ = {};
    if (!book_.PresentationMode() || book_.Kiosk() || book_.Keys().reopenKey.empty()) return false;
    reader::ReadingPlace saved;
    if (!settings_.Use(true, [&](Registry& registry) {
            saved = reader::ReadingPlace::Load(registry, book_.Keys().reopenKey);
        }))
        return false;
    key_ = book_.Keys().reopenKey;
    written_ = saved;
    current_ = saved;
    RestoreWindow(saved);
    RestoreExplorer(saved);
    bool opened = false;
    if (!pageNamed && !saved.page.empty()) {
        const KeptTarget target = DecideKeptLocation(saved.page, book_, server_);
        if (target.kind == KeptTarget::Kind::Page) {
            if (saved.scrollX > 0 || saved.scrollY > 0)
                pendingScroll_ = QPointF(saved.scrollX, saved.scrollY);
            view.NavigatePage(target.target, {}, BrowserView::For::Page);
            opened = true;
        }
    }
    if (!opened) {
        current_.page.clear();
        current_.scrollX = current_.scrollY = 0;
    }
    // What the start itself shows is no step of the reader's: the window as it stands and
    // the home page it opens are written only once the reader changes something.
    NoteWindow();
    NoteExplorer();
    written_->window = current_.window;
    written_->explorer = current_.explorer;
    written_->explorerWidth = current_.explorerWidth;
    startsAtHome_ = !opened && !pageNamed;
    timer_->stop();
    return opened;
}

void ReadingPlaceKeeper::RestoreWindow(const reader::ReadingPlace& place) {
    if (!place.window) return;
    const reader::WindowPlace& w = *place.window;
    // The reader's size wins over the one the eBook's options gave the window.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
    window_->setGeometry(OnAScreen(QRect(w.left, w.top, w.width, w.height)));
    if (w.maximized) window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
}

void ReadingPlaceKeeper::RestoreExplorer(const reader::ReadingPlace& place) {
    if (!place.explorer) return;
    const int index = reader::ExplorerPageIndex(*place.explorer);
    if (index < 0) {
        explorer_.Close();
        return;
    }
    explorer_.Open(static_cast<ExplorerBar::Page>(index));
    QSplitter* row = Row();
    if (!place.explorerWidth || !row) return;
    const QList<int> sizes = row->sizes();
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    // The page keeps a part of the row: a width recorded in a wider window is cut.
    const int width = std::min(*place.explorerWidth, total * 3 / 4);
    if (sizes.size() == 2 && width > 0) row->setSizes({width, total - width});
}

void ReadingPlaceKeeper::WatchView(BrowserView* view) {
    if (!view) return;
    connect(view, &QWebEngineView::urlChanged, this,
            [this](const QUrl& url) { NotePage(url.toString()); });
    connect(view, &QWebEngineView::loadFinished, this, [this, view](bool ok) {
        if (!pendingScroll_) return;
        const QPointF scroll = *std::exchange(pendingScroll_, std::nullopt);
        if (!ok) return;
        // In the program's own script world: the page's scripts cannot see or change it.
        view->page()->runJavaScript(
            QStringLiteral("window.scrollTo(%1, %2)").arg(scroll.x()).arg(scroll.y()),
            QWebEngineScript::ApplicationWorld);
    });
    connect(view->page(), &QWebEnginePage::scrollPositionChanged, this,
            [this](const QPointF& position) {
                if (key_.empty() || pendingScroll_) return;
                current_.scrollX = std::max(0, int(position.x()));
                current_.scrollY = std::max(0, int(position.y()));
                Changed();
            });
}

void ReadingPlaceKeeper::NotePage(const QString& url) {
    if (key_.empty()) return;
    const std::string location = reader::StoredLocation(url.toStdString());
    if (location == current_.page) return;
    // Only a page the reader could open again: no error page, no page the eBook lacks.
    if (DecideKeptLocation(location, book_, server_).kind != KeptTarget::Kind::Page) return;
    if (location.size() > reader::ReadingPlace::kMaxPageBytes) return;
    current_.page = location;
    if (!pendingScroll_) current_.scrollX = current_.scrollY = 0;
    if (std::exchange(startsAtHome_, false)) {
        written_->page = current_.page;
        written_->scrollX = current_.scrollX;
        written_->scrollY = current_.scrollY;
        return;
    }
    Changed();
}

void ReadingPlaceKeeper::NoteWindow() {
    if (key_.empty() || !window_->isVisible() || window_->isMinimized() || window_->isFullScreen())
        return;
    const QRect normal = window_->normalGeometry();
    if (normal.width() < reader::ReadingPlace::kMinWindowSide ||
        normal.height() < reader::ReadingPlace::kMinWindowSide)
        return;
    current_.window = reader::WindowPlace{normal.x(), normal.y(), normal.width(), normal.height(),
                                          window_->isMaximized()};
    Changed();
}

void ReadingPlaceKeeper::NoteExplorer() {
    if (key_.empty()) return;
    if (!explorer_.IsOpen()) {
        current_.explorer = std::string();
    } else {
        current_.explorer = std::string(reader::ExplorerPageName(int(explorer_.Shown())));
        if (explorer_.width() > 0) current_.explorerWidth = explorer_.width();
    }
    Changed();
}

void ReadingPlaceKeeper::Changed() {
    if (!key_.empty() && current_ != written_) timer_->start();
}

void ReadingPlaceKeeper::Flush() {
    timer_->stop();
    if (key_.empty() || current_ == written_) return;
    const reader::ReadingPlace place = current_;
    if (settings_.Use(false, [&](Registry& registry) { place.Save(registry, key_, written_); }))
        written_ = place;
}

void ReadingPlaceKeeper::Forget() {
    timer_->stop();
    key_.clear();
}

bool ReadingPlaceKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (watched == window_) NoteWindow();
        if (watched == &explorer_ && event->type() == QEvent::Resize) NoteExplorer();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == &explorer_) NoteExplorer();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace fw::shell
