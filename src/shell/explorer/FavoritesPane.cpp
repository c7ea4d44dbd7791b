/*
 * Connects the favorites commands, the mFavorites menu and the bar's favorites tree to
 * reader::Favorites, which every method reaches only through Use, so no store is touched outside
 * presentation mode or without a favorites key. Each command changes the store and then rebuilds
 * the tree with RefreshTree. The menu's favorite items are deleted and rebuilt in UpdateMenu each
 * time the menu is about to show. A menu item, a click or Enter opens a favorite through Open,
 * which reads its kept location and hands it to OpenKeptLocation, with a status-bar note when that
 * refuses.
 */
#include "shell/explorer/FavoritesPane.h"

#include "content/ContentServer.h"
#include "reader/Locations.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/explorer/KeptLocation.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/window/StatusBarPart.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>

namespace fw::shell {

namespace {

// The widest a favorite's menu item gets, in average characters.
constexpr int kMenuCaptionChars = 60;

// A name as a menu item shows it: control characters (a tab would start the shortcut
// column) as spaces, a long name cut in the middle, "&" no access key.
QString MenuCaption(const std::string& name, const QFontMetrics& metrics) {
    QString shown = QString::fromUtf8(name);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    // Control characters are replaced before eliding, so the width is measured on what will be
    // shown; at 60 average widths, a longer title keeps its start and its end with an ellipsis
    // between.
    shown =
        metrics.elidedText(shown, Qt::ElideMiddle, metrics.averageCharWidth() * kMenuCaptionChars);
    // Done after eliding, so the cut never splits a doubled pair, and every '&' shows as itself
    // instead of marking an access key.
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

FavoritesPane::FavoritesPane(QWidget* window, ExplorerBar& bar, const PresentedBook& book,
                             SettingsStore& settings, const content::ContentServer& server,
                             Actions& actions, BrowserHost& host, StatusBarPart& statusBar)
    : QObject(&bar), window_(window), bar_(bar), book_(book), settings_(settings), server_(server),
      actions_(actions), host_(host), statusBar_(statusBar), tree_(bar.FavoritesTree()) {
    setObjectName(QStringLiteral("FavoritesPane"));
    actions_.Connect("mAddToFavorites", this, [this] { AddCurrentPage(); });
    actions_.Connect("mRemoveFromFavorites", this, [this] { RemoveCurrentPage(); });
    actions_.Connect("mDeleteAllFavorites", this, [this] { DeleteAll(); });
    // A window with no menu of that name gets no menu handling: menu_ stays null and UpdateMenu
    // only disables the fixed items.
    menu_ = window_->findChild<QMenu*>(QStringLiteral("mFavorites"));
    if (menu_) connect(menu_, &QMenu::aboutToShow, this, &FavoritesPane::UpdateMenu);
    connect(&bar_, &ExplorerBar::PageOpened, this, [this](ExplorerBar::Page page) {
        // Only the favorites page triggers a rebuild; opening the other pages leaves the tree as
        // it is.
        if (page == ExplorerBar::Page::Favorites) RefreshTree();
    });
    connect(tree_, &QTreeWidget::itemClicked, this, &FavoritesPane::OpenNode);
    tree_->installEventFilter(this);
}

bool FavoritesPane::Use(bool reading, const std::function<void(reader::Favorites&)>& work) {
    // Favorites belong to an eBook: there is no store to ask without one.
    const std::string& key = book_.Keys().favoritesKey;
    // Returns false without calling work, both outside presentation mode and for an empty key.
    // Callers then keep whatever their captured variables held before: an empty list, or no
    // target.
    if (!book_.PresentationMode() || key.empty()) return false;
    return settings_.Use(reading, [&](Registry& registry) {
        // A Favorites view over the registry is made for each call, under this eBook's key.
        reader::Favorites favorites(registry, key);
        work(favorites);
    });
}

FavoritesPane::CurrentPage FavoritesPane::Current() const {
    BrowserView* view = host_.View();
    // No view, or a view without a document, gives an empty name, which every caller takes as no
    // page to keep.
    if (!view || !view->HasDocument()) return {};
    const std::string url = view->LocationURL().toStdString();
    return {reader::PageName(view->LocationName().toStdString(), url, book_.Tail().SourceRoot),
            url};
}

void FavoritesPane::AddCurrentPage() {
    // Each command checks its action first and does nothing while the action is not allowed.
    if (!actions_.Allowed("mAddToFavorites")) return;
    const CurrentPage page = Current();
    if (page.name.empty()) return;
    // Only a page the window would open again is kept.
    if (DecideKeptLocation(reader::StoredLocation(page.url), book_, server_).kind ==
        KeptTarget::Kind::Refused) {
        statusBar_.SetStatusText(Folioweaver::tr(
            "This page cannot be kept as a favorite: it is no page of this eBook."));
        return;
    }
    Use(false, [&](reader::Favorites& favorites) { favorites.Add(page.name, page.url); });
    // The tree is refreshed only while it is visible; otherwise the next PageOpened for the
    // favorites page rebuilds it.
    if (bar_.IsOpen() && bar_.Shown() == ExplorerBar::Page::Favorites) RefreshTree();
}

void FavoritesPane::RemoveCurrentPage() {
    if (!actions_.Allowed("mRemoveFromFavorites")) return;
    const CurrentPage page = Current();
    if (page.name.empty()) return;
    Use(false, [&](reader::Favorites& favorites) { favorites.Remove(page.name); });
    // Unlike adding, removing and deleting all refresh the tree whether or not it shows.
    RefreshTree();
}

void FavoritesPane::DeleteAll() {
    if (!actions_.Allowed("mDeleteAllFavorites")) return;
    Use(false, [](reader::Favorites& favorites) { favorites.DeleteAll(); });
    RefreshTree();
}

void FavoritesPane::Open(const std::string& name) {
    if (!actions_.Allowed("mFavorites")) return;
    std::optional<reader::Reopen> target;
    Use(true, [&](reader::Favorites& favorites) { target = favorites.Open(name); });
    // target stays empty when Use does not run the work, so nothing opens then.
    if (!target) return;
    if (!OpenKeptLocation(target->target, book_, server_, host_))
        statusBar_.SetStatusText(Folioweaver::tr(
            "This favorite was not opened: it does not lead to a page of this eBook."));
}

void FavoritesPane::RefreshTree() {
    std::vector<std::string> names;
    // A store that cannot be used leaves names empty, so the tree ends up cleared.
    Use(true, [&](reader::Favorites& favorites) { names = favorites.TreeNames(); });
    // Repaints are held off across the clear and the batch insert, so the tree redraws once.
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    const QIcon icon = tree_->style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(qsizetype(names.size()));
    for (const std::string& name : names) {
        auto* node = new QTreeWidgetItem(QStringList{QString::fromUtf8(name)});
        // The name is kept in UserRole, which OpenNode reads back to open the favorite.
        node->setData(0, Qt::UserRole, QString::fromUtf8(name));
        node->setIcon(0, icon);
        nodes.append(node);
    }
    tree_->addTopLevelItems(nodes);
    tree_->setUpdatesEnabled(true);
}

void FavoritesPane::UpdateMenu() {
    QAction* remove = actions_.Find("mRemoveFromFavorites");
    QAction* deleteAll = actions_.Find("mDeleteAllFavorites");
    // Both fixed items start disabled, so they stay off when there is no menu or the store cannot
    // be read.
    if (remove) remove->setEnabled(false);
    if (deleteAll) deleteAll->setEnabled(false);
    // Only the items this pane added are removed and deleted; the menu's fixed items stay.
    for (QAction* item : std::as_const(items_)) {
        if (menu_) menu_->removeAction(item);
        delete item;
    }
    items_.clear();
    if (!menu_) return;

    std::vector<std::string> names;
    bool current = false;
    const CurrentPage page = Current();
    Use(true, [&](reader::Favorites& favorites) {
        names = favorites.MenuNames();
        // Contains is asked only for a named page; an empty name leaves current false.
        current = !page.name.empty() && favorites.Contains(page.name);
    });
    for (const std::string& name : names) {
        QAction* item = menu_->addAction(MenuCaption(name, menu_->fontMetrics()));
        // The name is captured by value because the loop variable does not outlive the loop;
        // choosing the item calls Open with it.
        connect(item, &QAction::triggered, this, [this, name] { Open(name); });
        items_.append(item);
    }
    if (deleteAll) deleteAll->setEnabled(!names.empty());
    if (remove) remove->setEnabled(current);
}

void FavoritesPane::OpenNode(const QTreeWidgetItem* node) {
    if (node) Open(node->data(0, Qt::UserRole).toString().toStdString());
}

bool FavoritesPane::eventFilter(QObject* watched, QEvent* event) {
    // Enter opens the current favorite, as a click does.
    if (watched != tree_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // A null current item is ignored by OpenNode, yet Enter is still consumed.
    OpenNode(tree_->currentItem());
    return true;
}

} // namespace fw::shell
