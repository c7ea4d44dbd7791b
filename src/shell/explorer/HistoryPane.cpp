#include "shell/explorer/HistoryPane.h"

#include "content/ContentServer.h"
#include "reader/Locations.h"
#include "shell/browsing/NavigationController.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/explorer/KeptLocation.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/window/StatusBarPart.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidget>

namespace fw::shell {

HistoryPane::HistoryPane(ExplorerBar& bar, const PresentedBook& book,
                         const content::ContentServer& server, BrowserHost& host,
                         NavigationController& navigation, StatusBarPart& statusBar)
    : QObject(&bar), book_(book), server_(server), host_(host), statusBar_(statusBar),
      tree_(bar.HistoryTree()) {
    setObjectName(QStringLiteral("HistoryPane"));
    connect(&navigation, &NavigationController::PageRecorded, this, &HistoryPane::AddVisit);
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OpenRow(tree_->indexOfTopLevelItem(item)); });
    tree_->installEventFilter(this);
}

void HistoryPane::AddVisit(const QString& title, const QString& url) {
    const std::string location = url.toStdString();
    const std::string name =
        reader::PageName(title.toStdString(), location, book_.Tail().SourceRoot);
    const std::optional<std::size_t> row = history_.Add(name, location);
    if (!row) return;
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(name)});
    item->setIcon(0, tree_->style()->standardIcon(QStyle::SP_FileIcon));
    tree_->insertTopLevelItem(int(*row), item);
}

void HistoryPane::OpenRow(int row) {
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
    if (QTreeWidgetItem* item = tree_->currentItem()) OpenRow(tree_->indexOfTopLevelItem(item));
    return true;
}

} // namespace fw::shell
