#pragma once
// ReadingPlaceKeeper: an eBook opens where the reader left it. While the reader reads, the
// page shown (a page of the eBook the reader could open again as a kept location), its
// scroll position, the window's place, size and state, and the explorer bar's page and
// width are written to the eBook's "Reopen" key (reader::ReadingPlace) a moment after each
// change, and at once when the window closes or the process is told to end, so that a
// crash loses at most that moment and a logout or SIGTERM nothing.
//
// When an eBook is opened again (Reopen, asked by the start for its first page), the window
// and the bar come back as they were, and, unless its command line names a page, so does
// the page and its scroll position. The page is checked as any kept location: a page the
// eBook no longer has, or that is no plain page, opens the home page instead. Home still
// leads to the home page. Kiosk eBooks always start at home, in their own window, and keep
// nothing. The authoring window keeps its page as before (the last page open).

#include "reader/ReadingPlace.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <optional>
#include <string>

class QMainWindow;
class QSplitter;
class QTimer;

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class BrowserHost;
class BrowserView;
class ExplorerBar;
class PresentedBook;
class SettingsStore;

class ReadingPlaceKeeper : public QObject {
    Q_OBJECT
public:
    ReadingPlaceKeeper(QMainWindow* window, const PresentedBook& book, SettingsStore& settings,
                       const content::ContentServer& server, BrowserHost& host,
                       ExplorerBar& explorer);
    ~ReadingPlaceKeeper() override;

    // The presented eBook's first page is due: the window and the explorer bar are put back
    // as the reader left them, and, when `pageNamed` is false, the page too (true: it was
    // opened; false: the start shows the home page). From now on the reader's place is kept.
    bool Reopen(BrowserView& view, bool pageNamed);
    // Writes what changed and has not been written yet.
    void Flush();
    // The reader deleted the eBook's settings: nothing more is written for it.
    void Forget();

    // The place as it stands now (for tests).
    const reader::ReadingPlace& Current() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchView(BrowserView* view);
    void NotePage(const QString& url);
    void NoteWindow();
    void NoteExplorer();
    void Changed();
    void RestoreWindow(const reader::ReadingPlace& place);
    void RestoreExplorer(const reader::ReadingPlace& place);
    QSplitter* Row() const;

    QMainWindow* window_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    const content::ContentServer& server_;
    BrowserHost& host_;
    ExplorerBar& explorer_;
    QTimer* timer_ = nullptr;
    std::string key_; // the eBook's "Reopen" key; empty: nothing is kept
    reader::ReadingPlace current_;
    std::optional<reader::ReadingPlace> written_; // what the key holds
    // The scroll position to put back once the reopened page has loaded.
    std::optional<QPointF> pendingScroll_;
    // The start shows the home page: its first page is not written as a step of the reader's.
    bool startsAtHome_ = false;
};

} // namespace fw::shell
