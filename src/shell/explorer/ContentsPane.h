#pragma once
// ContentsPane: the contents page of the explorer bar. It lists the headings (h1 to h4) of
// the page being read in the tree "contentsTree", each under the heading before it of a
// smaller level, marks the heading the reader is at (bold) as the reader scrolls, and
// scrolls the page to a heading that is clicked or chosen with Enter. In a frameset it
// follows the frame that has the focus. A page without headings shows "ContentsEmpty".
//
// The headings are read from the page shown, by the program's own script
// (browser/PageOutlineScript), so every eBook has them and nothing new is stored; the
// outline is reader::PageOutline. The pane asks while it is shown: when the page has
// loaded, when the page scrolls, and a few times a second for what the window hears
// nothing of (a frame scrolled, the focus moved to another frame, the page changed its
// headings). One question at a time; the page never sends anything of its own.

#include "reader/PageOutline.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace fw::shell {

class BrowserHost;
class BrowserView;

class ContentsPane : public QWidget {
    Q_OBJECT
public:
    ContentsPane(BrowserHost& host, QWidget* parent);

    QTreeWidget* Tree() const { return tree_; }
    const reader::PageOutline& Outline() const { return outline_; }

    // Asks the page for its outline now (while the pane is shown).
    void Refresh();

signals:
    // An answer of the page came in (the tree shows it).
    void OutlineRead();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FollowView(BrowserView* view);
    void Answered(const QVariant& answer);
    void Rebuild();
    void Mark();
    void GoTo(QTreeWidgetItem* item);

    BrowserHost& host_;
    QTreeWidget* tree_ = nullptr;
    QLabel* empty_ = nullptr;
    QTimer poll_;
    reader::PageOutline outline_;
    std::uint64_t signature_ = 0;
    std::vector<QTreeWidgetItem*> items_; // by heading; nullptr for a heading without text
    QTreeWidgetItem* marked_ = nullptr;
    bool asking_ = false;
    bool askAgain_ = false;
};

} // namespace fw::shell
