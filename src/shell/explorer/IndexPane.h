#pragma once
// IndexPane: the keyword index page of the explorer bar. Every keyword of the eBook's
// catalog (reader::KeywordIndex) in the order of the interface's language, in the list
// "IndexList" below a filter box "ebIndexFilter" that narrows the list as the reader types.
// A keyword of one page opens it (a click, Enter); a keyword several pages share lists
// their titles in "IndexPages" below, where the reader picks one. Down in the filter box
// goes to the list; Enter there opens the keyword the list shows first (or its current).
//
// The command mBarIndex is withdrawn (hidden, with the page) while the presented eBook
// holds no keywords, and always while authoring; the command table hides it where the
// eBook's options forbid search. FollowBook lists the keywords of each catalog as it loads.

#include "reader/KeywordIndex.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QModelIndex;

namespace fw::shell {

class Actions;
class BrowserHost;
class KeywordListModel;
class PresentedBook;

class IndexPane : public QWidget {
    Q_OBJECT
public:
    IndexPane(const PresentedBook& book, Actions& actions, BrowserHost& host, QWidget* parent);
    ~IndexPane() override;

    // The presented eBook's catalog was read: its keywords are listed, and the command
    // offered or withdrawn.
    void FollowBook();
    // Whether the presented eBook has an index to show.
    bool Offered() const { return offered_; }
    const reader::KeywordIndex& Index() const { return index_; }
    // The bar shows the page: the filter box takes the focus.
    void PageShown();

signals:
    // The pane has no index any longer (the bar closes the page if it shows it).
    void Withdrawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Filter(const QString& text);
    void OpenKeyword(const QModelIndex& row);
    void OpenPage(std::size_t entry);

    const PresentedBook& book_;
    Actions& actions_;
    BrowserHost& host_;
    reader::KeywordIndex index_;
    bool offered_ = false;
    QLineEdit* filter_ = nullptr;
    QListView* list_ = nullptr;
    KeywordListModel* model_ = nullptr;
    QLabel* pagesLabel_ = nullptr;
    QListWidget* pages_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace fw::shell
