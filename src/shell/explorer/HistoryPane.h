#pragma once
// HistoryPane: the history page of the explorer bar. It fills the bar's history tree
// ("histTree") with the pages visited since the window opened: each title once, in title
// order, keeping the location of its first visit (reader::History). A visit with a new
// title comes from the navigation controller (PageRecorded); a click on an entry, or
// Enter on the current one, opens that location again (OpenKeptLocation: only a page of
// the eBook, or the outside page it was). An eBook's history is kept in the settings store
// (reader::HistoryStore) as it grows and read back when the window presents the eBook, so
// that the next start lists it again; the authoring window's lives as long as the window.

#include "reader/History.h"

#include <QObject>

#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class BrowserHost;
class PresentedBook;
class ExplorerBar;
class SettingsStore;
class NavigationController;
class StatusBarPart;

class HistoryPane : public QObject {
    Q_OBJECT
public:
    // Made as a child of the bar, whose history tree it fills.
    HistoryPane(ExplorerBar& bar, const PresentedBook& book, SettingsStore& settings,
                const content::ContentServer& server, BrowserHost& host,
                NavigationController& navigation, StatusBarPart& statusBar);

    // A visit: the page's title (as the browser reports it) and its URL.
    void AddVisit(const QString& title, const QString& url);
    // The entry of a row of the tree opens.
    void OpenRow(int row);

    const reader::History& Entries() const { return history_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list is the presented eBook's: kept entries are read when it changed.
    void FollowBook();

    const PresentedBook& book_;
    SettingsStore& settings_;
    const content::ContentServer& server_;
    BrowserHost& host_;
    StatusBarPart& statusBar_;
    QTreeWidget* tree_;
    reader::History history_;
    std::string listedFor_; // the eBook key whose history is listed ("": none yet)
};

} // namespace fw::shell
