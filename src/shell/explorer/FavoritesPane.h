#pragma once
// FavoritesPane: the reader's favorites of the eBook presented, kept in the settings store
// under the eBook's favorites key (reader::Favorites), so that they survive restarts and
// two eBooks never share them. Favorites exist only in an eBook that allows them.
//
// - the favorites page of the explorer bar: its tree ("Favlist") lists them in title
//   order, refreshed whenever the page opens and after every change; a click on a node, or
//   Enter on the current one, opens the favorite;
// - the menu "mFavorites": its fixed items mAddToFavorites (also the special link
//   "#FWADDTOFAVORITES"), mRemoveFromFavorites and mDeleteAllFavorites, a divider, and one
//   item per favorite in the order they were first added, rebuilt each time the menu drops
//   down. "Delete all" is enabled when there is a favorite, "remove this page" when the
//   page shown is one.
//
// A favorite's name is the title of a page and its location the page's URL: both are data
// from a page. Names are shown as plain text (no access keys, no markup), and a location
// opens only as OpenKeptLocation allows (a page of this eBook, or the outside page it was).
// The store is used through the settings store (SettingsStore::Use): a store that cannot
// be used is told once, and the favorites are empty from then on.

#include "reader/Favorites.h"

#include <QList>
#include <QObject>

#include <functional>
#include <string>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class Actions;
class BrowserHost;
class PresentedBook;
class SettingsStore;
class ExplorerBar;
class StatusBarPart;

class FavoritesPane : public QObject {
    Q_OBJECT
public:
    // Made as a child of the bar, whose favorites tree it fills; `window` holds the menu.
    FavoritesPane(QWidget* window, ExplorerBar& bar, const PresentedBook& book,
                  SettingsStore& settings, const content::ContentServer& server, Actions& actions,
                  BrowserHost& host, StatusBarPart& statusBar);

    // The commands.
    void AddCurrentPage();
    void RemoveCurrentPage();
    void DeleteAll();
    // A favorite of that name opens (its menu item, its node).
    void Open(const std::string& name);

    // The tree lists the favorites again.
    void RefreshTree();
    // The menu's items as it drops down.
    void UpdateMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CurrentPage {
        std::string name; // empty: no page to keep
        std::string url;
    };
    CurrentPage Current() const;
    // Runs `work` on the eBook's favorites; false when the store could not be used.
    bool Use(bool reading, const std::function<void(reader::Favorites&)>& work);
    void OpenNode(const QTreeWidgetItem* node);

    QWidget* window_;
    ExplorerBar& bar_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    const content::ContentServer& server_;
    Actions& actions_;
    BrowserHost& host_;
    StatusBarPart& statusBar_;
    QTreeWidget* tree_;
    QMenu* menu_ = nullptr;
    QList<QAction*> items_; // the menu's favorites, after its fixed items
};

} // namespace fw::shell
