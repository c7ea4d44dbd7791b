/*
 * Keeps reader::History in step with the eBook presented and mirrors it into the bar's history
 * tree row for row, so a tree row index is also an index into history_.Entries(). FollowBook
 * reloads both when the eBook key changes; it runs when the history page opens and before each
 * visit. AddVisit inserts the new entry at the row History::Add returns and stores just that visit
 * under the key. Clicks and Enter map an item back to its row and open its location through
 * OpenKeptLocation.
 */
#include "shell/explorer/HistoryPane.h"

#include "content/ContentServer.h"
#include "reader/HistoryStore.h"
#include "reader/Locations.h"
#include "shell/browsing/NavigationController.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/explorer/KeptLocation.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/window/StatusBarPart.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidget>

namespace fw::shell {

HistoryPane::HistoryPane(ExplorerBar& bar, const PresentedBook& book, SettingsStore& settings,
                         const content::ContentServer& server, BrowserHost& host,
                         NavigationController& navigation, StatusBarPart& statusBar)
    : QObject(&bar), book_(book), settings_(settings), server_(server), host_(host),
      statusBar_(statusBar), tree_(bar.HistoryTree()) {
    setObjectName(QStringLiteral("HistoryPane"));
    connect(&navigation, &NavigationController::PageRecorded, this, &HistoryPane::AddVisit);
    connect(&bar, &ExplorerBar::PageOpened, this, [this](ExplorerBar::Page page) {
        if (page == ExplorerBar::Page::History) FollowBook();
    });
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OpenRow(tree_->indexOfTopLevelItem(item)); });
    tree_->installEventFilter(this);
}

void HistoryPane::FollowBook() {
    // Outside presentation mode the key is empty, and no kept history is listed.
    const std::string key = book_.PresentationMode() ? book_.Keys().eBookKey : std::string();
    // The same key as last time reloads nothing, so calling this on every visit keeps the list as
    // it is.
    if (key == listedFor_) return;
    listedFor_ = key;
    // Both are cleared before loading so they stay aligned row for row.
    history_.Clear();
    tree_->clear();
    if (key.empty()) return;
    settings_.Use(true, [&](Registry& registry) { reader::LoadHistory(registry, key, history_); });
    for (const reader::HistoryEntry& entry : history_.Entries()) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(entry.title)});
        item->setIcon(0, tree_->style()->standardIcon(QStyle::SP_FileIcon));
        tree_->addTopLevelItem(item);
    }
}

void HistoryPane::AddVisit(const QString& title, const QString& url) {
    // Runs first, so a visit made after the eBook changed lands in the new eBook's list.
    FollowBook();
    const std::string location = url.toStdString();
    const std::string name =
        reader::PageName(title.toStdString(), location, book_.Tail().SourceRoot);
    const std::optional<std::size_t> row = history_.Add(name, location);
    // An empty result from Add leaves both the list and the tree unchanged.
    if (!row) return;
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(name)});
    item->setIcon(0, tree_->style()->standardIcon(QStyle::SP_FileIcon));
    // Inserted at the row it got in history_, which keeps the tree and the list aligned.
    tree_->insertTopLevelItem(int(*row), item);
    // Nothing is stored while no eBook key is listed.
    if (!listedFor_.empty())
        settings_.Use(false, [&](Registry& registry) {
            reader::KeepVisit(registry, listedFor_, history_.Entries()[*row]);
        });
}

void HistoryPane::OpenRow(int row) {
    // Rows outside history_ are ignored; this covers the -1 that indexOfTopLevelItem gives for an
    // unknown item.
    if (row < 0 || std::size_t(row) >= history_.size()) return;
    if (!OpenKeptLocation(history_.Entries()[std::size_t(row)].location, book_, server_, host_))
        statusBar_.SetStatusText(Folioweaver::tr("This history entry was not opened: it does not "
                                                 "lead to a page the window can show."));
}

bool HistoryPane::eventFilter(QObject* watched, QEvent* event) {
    // Enter opens the current entry, as a click does.
    if (watched != tree_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // Enter is consumed even when there is no current item.
    if (QTreeWidgetItem* item = tree_->currentItem()) OpenRow(tree_->indexOfTopLevelItem(item));
    return true;
}

} // namespace fw::shell
