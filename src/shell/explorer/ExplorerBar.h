#pragma once
// ExplorerBar: the pane at the window's left edge ("LeftHost"), hidden at start. A title
// line ("LPanel") with a close button ("bCloseLeft") over a notebook ("lNotebook") of
// five pages: the history of the visits ("histTree"), the reader's favorites of the eBook
// ("Favlist"), the search pane (SearchPane), the headings of the page being read
// (ContentsPane) and the keyword index (IndexPane). The bar takes the left place of the row
// beside the host panel, a splitter ("Splitter1") whose handle shows with the bar.
//
// The commands mBarHistory, mBarFavorites, mBarSearch, mBarContents and mBarIndex (the
// tool buttons bHistory, bFavorites, bSearch and their special links trigger the first
// three) open their page, or close the bar when it already shows that page; mBarNone and bCloseLeft
// close it. The tool button of the page shown stays pushed, the title line carries its caption, and
// the menu mExplorerBar checks the page shown (mBarNone when the bar is hidden). Enter anywhere in
// the window but the browser starts a search while the bar shows the search page.
//
// The history and favorites panes come as parts of their own: they fill the trees given
// by HistoryTree and FavoritesTree and hear of their page being opened by PageOpened.

#include <QFrame>

class QLabel;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace fw::shell {

class Actions;
class BrowserHost;
class ContentsPane;
class IndexPane;
class PresentedBook;
class SearchPane;

class ExplorerBar : public QFrame {
    Q_OBJECT
public:
    // The pages of the notebook, by index.
    enum class Page { History = 0, Favorites = 1, Search = 2, Contents = 3, Index = 4 };
    Q_ENUM(Page)

    // Makes the bar on the left of `row`, the splitter that holds the host panel.
    ExplorerBar(QWidget* window, const PresentedBook& book, Actions& actions, BrowserHost& host,
                QSplitter& row);
    ~ExplorerBar() override;

    // A page's command: the page opens, or the bar closes when it shows that page.
    void OpenOrClose(Page page);
    // The page opens (whatever the bar showed).
    void Open(Page page);
    void Close();
    bool IsOpen() const { return !isHidden(); }
    // The page the notebook shows (also while the bar is hidden).
    Page Shown() const;

    // The pages' trees, for the history and favorites panes.
    QTreeWidget* HistoryTree() const { return history_; }
    QTreeWidget* FavoritesTree() const { return favorites_; }
    SearchPane& Search() const { return *search_; }
    ContentsPane& Contents() const { return *contents_; }
    IndexPane& Index() const { return *index_; }

    // The window closes: a running search stops, and is waited for, first.
    void StopSearch();

signals:
    // A page was opened (the favorites pane refreshes its tree).
    void PageOpened(ExplorerBar::Page page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReleaseBarButtons();
    QToolButton* PageButton(Page page) const;
    void CheckMenuItems();

    QWidget* window_;
    Actions& actions_;
    BrowserHost& host_;
    QSplitter& row_;
    QLabel* title_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QTreeWidget* history_ = nullptr;
    QTreeWidget* favorites_ = nullptr;
    SearchPane* search_ = nullptr;
    ContentsPane* contents_ = nullptr;
    IndexPane* index_ = nullptr;
    bool placed_ = false; // the bar has been given its width
};

} // namespace fw::shell
