#include "shell/explorer/ExplorerBar.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/explorer/ContentsPane.h"
#include "shell/explorer/IndexPane.h"
#include "shell/explorer/SearchPane.h"
#include "shell/language/AccessibleNames.h"
#include "shell/platform/EventTargets.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace fw::shell {

namespace {

// The bar's width when it first shows, in average characters of its font: wide enough for
// the titles of most pages; never more than a share of the row.
constexpr int kBarChars = 36;
constexpr double kBarShare = 0.45;
constexpr int kBarMinimum = 40;
constexpr int kTitleHeight = 21;
constexpr int kSplitterWidth = 3;

struct PageRow {
    ExplorerBar::Page page;
    CommandName command; // the command that opens it
    const char* button;  // its tool button; nullptr: none
};

constexpr PageRow kPages[] = {
    {ExplorerBar::Page::History, "mBarHistory", "bHistory"},
    {ExplorerBar::Page::Favorites, "mBarFavorites", "bFavorites"},
    {ExplorerBar::Page::Search, "mBarSearch", "bSearch"},
    {ExplorerBar::Page::Contents, "mBarContents", nullptr},
    {ExplorerBar::Page::Index, "mBarIndex", nullptr},
};

const PageRow& RowOf(ExplorerBar::Page page) {
    return kPages[static_cast<int>(page)];
}

// The trees of the history and favorites pages: no border, lines or root buttons, not
// editable, on the design's grey.
QTreeWidget* PageTree(const char* name, int indent, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setFrameShape(QFrame::NoFrame);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setIndentation(indent);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette colours = tree->palette();
    colours.setColor(QPalette::Base, QColor(192, 192, 192));
    tree->setPalette(colours);
    return tree;
}

} // namespace

ExplorerBar::ExplorerBar(QWidget* window, const PresentedBook& book, Actions& actions,
                         BrowserHost& host, QSplitter& row)
    : QFrame(&row), window_(window), actions_(actions), host_(host), row_(row) {
    setObjectName(QStringLiteral("LeftHost"));
    setMinimumWidth(kBarMinimum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("LPanel"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    title_->setFixedHeight(kTitleHeight);
    auto* titleRow = new QHBoxLayout(title_);
    titleRow->setContentsMargins(0, 0, 1, 0);
    titleRow->addStretch(1);
    auto* closeButton = new QToolButton(title_);
    closeButton->setObjectName(QStringLiteral("bCloseLeft"));
    closeButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setAutoRaise(true);
    closeButton->setFixedSize(kTitleHeight - 2, kTitleHeight - 2);
    closeButton->setFocusPolicy(Qt::NoFocus);
    titleRow->addWidget(closeButton);
    column->addWidget(title_);
    connect(closeButton, &QToolButton::clicked, this, &ExplorerBar::Close);

    notebook_ = new QStackedWidget(this);
    notebook_->setObjectName(QStringLiteral("lNotebook"));
    history_ = PageTree("histTree", 27, notebook_);
    favorites_ = PageTree("Favlist", 23, notebook_);
    search_ = new SearchPane(window_, book, host_, notebook_);
    contents_ = new ContentsPane(host_, notebook_);
    index_ = new IndexPane(book, actions_, host_, notebook_);
    notebook_->addWidget(history_);
    notebook_->addWidget(favorites_);
    notebook_->addWidget(search_);
    notebook_->addWidget(contents_);
    notebook_->addWidget(index_);
    notebook_->setCurrentIndex(static_cast<int>(Page::Search));
    column->addWidget(notebook_, 1);

    row_.setObjectName(QStringLiteral("Splitter1"));
    row_.setHandleWidth(kSplitterWidth);
    row_.setChildrenCollapsible(false);
    row_.insertWidget(0, this);
    row_.setStretchFactor(0, 0);
    if (row_.count() > 1) row_.setStretchFactor(1, 1);
    hide();

    for (const PageRow& page : kPages) {
        // The special links trigger the command even where the eBook hides it.
        actions_.Connect(page.command, this, [this, p = page.page, command = page.command] {
            if (actions_.Allowed(command)) OpenOrClose(p);
        });
        if (QAction* action = actions_.Find(page.command)) action->setCheckable(true);
        // The button of the page shown stays pushed.
        if (QToolButton* button = PageButton(page.page)) button->setCheckable(true);
    }
    // An eBook without keywords has no index page.
    connect(index_, &IndexPane::Withdrawn, this, [this] {
        if (IsOpen() && Shown() == Page::Index) Close();
    });
    actions_.Connect("mBarNone", this, [this] { Close(); });
    if (QAction* none = actions_.Find("mBarNone")) none->setCheckable(true);
    if (auto* menu = window_->findChild<QMenu*>(QStringLiteral("mExplorerBar")))
        connect(menu, &QMenu::aboutToShow, this, &ExplorerBar::CheckMenuItems);

    qApp->installEventFilter(this);
}

ExplorerBar::~ExplorerBar() {
    qApp->removeEventFilter(this);
}

ExplorerBar::Page ExplorerBar::Shown() const {
    return static_cast<Page>(notebook_->currentIndex());
}

QToolButton* ExplorerBar::PageButton(Page page) const {
    const char* name = RowOf(page).button;
    return name ? window_->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
}

void ExplorerBar::OpenOrClose(Page page) {
    if (IsOpen() && Shown() == page)
        Close();
    else
        Open(page);
}

void ExplorerBar::Open(Page page) {
    // A page opens only where the eBook offers it: a reading place kept from an earlier
    // eBook of the same identifier may name a page this one forbids.
    if (!actions_.Allowed(RowOf(page).command)) return;
    ReleaseBarButtons();
    QString caption;
    if (QToolButton* button = PageButton(page)) {
        button->setChecked(true);
        caption = button->text();
    } else if (QAction* action = actions_.Find(RowOf(page).command)) {
        // The menu's caption without its access key: "目录(&C)" is "目录", "&Index" "Index".
        caption = CaptionHeard(action->text());
    }
    title_->setText(QStringLiteral("  ") + caption);
    notebook_->setCurrentIndex(static_cast<int>(page));
    show();
    if (!placed_) {
        // The bar's width when it first shows; the reader's dragging of the splitter stays.
        const QList<int> sizes = row_.sizes();
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        const int width =
            std::max(kBarMinimum, std::min(fontMetrics().averageCharWidth() * kBarChars,
                                           int(total * kBarShare)));
        if (sizes.size() == 2 && total > width + kBarMinimum) {
            row_.setSizes({width, total - width});
            placed_ = true;
        }
    }
    if (page == Page::Search) search_->PageShown();
    if (page == Page::Index) index_->PageShown();
    emit PageOpened(page);
}

void ExplorerBar::Close() {
    ReleaseBarButtons();
    hide();
}

void ExplorerBar::ReleaseBarButtons() {
    for (const PageRow& row : kPages)
        if (QToolButton* button = PageButton(row.page)) button->setChecked(false);
    search_->SelectDefaultScope();
}

void ExplorerBar::CheckMenuItems() {
    constexpr CommandName kItems[] = {"mBarNone",   "mBarHistory",  "mBarFavorites",
                                      "mBarSearch", "mBarContents", "mBarIndex"};
    for (CommandName name : kItems)
        if (QAction* item = actions_.Find(name)) item->setChecked(false);
    const CommandName shown = IsOpen() ? RowOf(Shown()).command : CommandName("mBarNone");
    if (QAction* item = actions_.Find(shown)) item->setChecked(true);
}

void ExplorerBar::StopSearch() {
    search_->StopAndWait();
}

bool ExplorerBar::eventFilter(QObject* watched, QEvent* event) {
    // Enter starts a search while the bar shows the search page, wherever the focus is in
    // the window, except in the browser: a page keeps its own Enter.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // A key the browser leaves travels on to the widgets around it: the focus tells
    // whose key it is.
    const auto inBrowser = [this](const QWidget* w) {
        return w && (w == &host_ || host_.isAncestorOf(w));
    };
    QWidget* widget = WidgetWithin(watched, window_);
    if (!widget || inBrowser(widget) || inBrowser(window_->focusWidget())) return false;
    if (!IsOpen() || Shown() != Page::Search || !search_->CanStart()) return false;
    search_->Start();
    return true;
}

} // namespace fw::shell
