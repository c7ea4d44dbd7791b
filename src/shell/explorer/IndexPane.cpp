/*
 * Builds the keyword index of the presented eBook's catalog and lets the reader narrow it and open
 * its pages. The filter line drives KeywordListModel, which shows the index positions that
 * KeywordIndex::Matching returns. Choosing a keyword opens its single page, or lists its several
 * pages below for the reader to pick. FollowBook runs when the eBook changes: it rebuilds the
 * index, resets every widget, and offers or withdraws mBarIndex, emitting Withdrawn when the index
 * becomes empty. The model holds a reference to the pane's index_, so index_ must outlive the
 * model.
 */
#include "shell/explorer/IndexPane.h"

#include "shell/actions/Actions.h"
#include "shell/explorer/StoredPageOpening.h"
#include "shell/language/InterfaceLanguage.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace fw::shell {

// The keywords the filter lets through, as rows of the list: the whole list is replaced at
// each change of the filter, so thousands of keywords narrow at once.
class KeywordListModel : public QAbstractListModel {
public:
    KeywordListModel(const reader::KeywordIndex& index, QObject* parent)
        : QAbstractListModel(parent), index_(index) {}

    void Show(std::vector<std::size_t> rows) {
        // A full reset rather than row inserts and removals, so each filter change sends one
        // signal to the view, whatever its size.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // The keyword of a row, or nullptr.
    const reader::IndexKeyword* Keyword(int row) const {
        // Rows outside the shown list give nullptr, which data and OpenKeyword take as no keyword.
        if (row < 0 || std::size_t(row) >= rows_.size()) return nullptr;
        return &index_.Keywords()[rows_[std::size_t(row)]];
    }
    int rowCount(const QModelIndex& parent) const override {
        // A flat list: only the invisible root has children.
        return parent.isValid() ? 0 : int(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const reader::IndexKeyword* keyword = Keyword(index.row());
        // Only display and accessible text are answered; every other role gets an empty QVariant.
        if (!keyword || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
        return QString::fromStdString(keyword->text);
    }

private:
    const reader::KeywordIndex& index_;
    std::vector<std::size_t> rows_;
};

IndexPane::IndexPane(const PresentedBook& book, Actions& actions, BrowserHost& host,
                     QWidget* parent)
    : QWidget(parent), book_(book), actions_(actions), host_(host) {
    setObjectName(QStringLiteral("IndexPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("ebIndexFilter"));
    filter_->setClearButtonEnabled(true);
    filter_->setPlaceholderText(Folioweaver::tr("Type a keyword"));
    filter_->setAccessibleName(Folioweaver::tr("Find a keyword"));
    filter_->setAccessibleDescription(
        Folioweaver::tr("Narrows the keyword list to the keywords that hold the text typed"));
    column->addWidget(filter_);

    // The model reads index_ on each call through its reference, so it sees the index that
    // FollowBook rebuilds once Show is called again.
    model_ = new KeywordListModel(index_, this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("IndexList"));
    list_->setModel(model_);
    // Every row is given the first row's height, so a long list lays out without measuring each
    // row.
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAccessibleName(Folioweaver::tr("Keywords"));
    list_->setAccessibleDescription(
        Folioweaver::tr("Every keyword of the eBook; Enter opens its page"));
    // A stretch of 3 against the pages list's 1: when both show, the keyword list gets three
    // quarters of the spare height.
    column->addWidget(list_, 3);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("IndexNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    // The note shows only after OpenPage fails, and it is hidden again when a keyword is opened or
    // the eBook changes.
    note_->hide();
    column->addWidget(note_);

    pagesLabel_ = new QLabel(Folioweaver::tr("Pages with this keyword:"), this);
    pagesLabel_->setObjectName(QStringLiteral("IndexPagesLabel"));
    pagesLabel_->setTextFormat(Qt::PlainText);
    column->addWidget(pagesLabel_);
    pages_ = new QListWidget(this);
    pages_->setObjectName(QStringLiteral("IndexPages"));
    pages_->setAccessibleName(Folioweaver::tr("Pages with this keyword"));
    pages_->setAccessibleDescription(
        Folioweaver::tr("The pages that share the keyword chosen; Enter opens one"));
    pagesLabel_->setBuddy(pages_);
    column->addWidget(pages_, 1);
    pagesLabel_->hide();
    // The pages list and its label show only for a keyword with several pages.
    pages_->hide();

    connect(filter_, &QLineEdit::textChanged, this, &IndexPane::Filter);
    connect(list_, &QListView::clicked, this, &IndexPane::OpenKeyword);
    // A click and an activation both open the keyword.
    connect(list_, &QListView::activated, this, &IndexPane::OpenKeyword);
    const auto openChosen = [this](QListWidgetItem* item) {
        // The catalog entry is read from UserRole, where OpenKeyword stored it.
        if (item) OpenPage(std::size_t(item->data(Qt::UserRole).toULongLong()));
    };
    connect(pages_, &QListWidget::itemClicked, this, openChosen);
    connect(pages_, &QListWidget::itemActivated, this, openChosen);
    // The filter's event filter sends Down and Enter on to the list.
    filter_->installEventFilter(this);

    // Nothing to list until an eBook's catalog is read.
    actions_.Withdraw("mBarIndex");
}

IndexPane::~IndexPane() = default;

void IndexPane::FollowBook() {
    // Cleared first, so outside presentation mode the index stays empty and mBarIndex ends up
    // withdrawn.
    index_.Clear();
    if (book_.PresentationMode()) {
        // The order of the interface's language ("北京" before "上海" in Chinese).
        QCollator collator(InterfaceLocale());
        // Case-insensitive and numeric, so "page 2" sorts before "page 10" and "Atlas" before
        // "baker".
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        index_.Build(book_.Catalog(), [&](const std::string& a, const std::string& b) {
            return collator.compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
        });
    }
    const bool offered = !index_.empty();
    filter_->clear();
    // Clearing an already empty filter emits no textChanged, so the list is filled here
    // explicitly.
    Filter(QString());
    pages_->clear();
    pages_->hide();
    pagesLabel_->hide();
    note_->hide();
    // The action is touched only when the offer changes from the last call; the widgets are reset
    // either way.
    if (offered == offered_) return;
    offered_ = offered;
    if (offered)
        actions_.Offer("mBarIndex");
    else
        actions_.Withdraw("mBarIndex");
    // Withdrawn is emitted only on the change to an empty index.
    if (!offered) emit Withdrawn();
}

void IndexPane::PageShown() {
    filter_->setFocus();
    // Selecting the whole filter lets the reader's next typing replace the last search.
    filter_->selectAll();
}

void IndexPane::Filter(const QString& text) {
    model_->Show(index_.Matching(text.toStdString()));
    // The first match becomes current, so Enter in the filter opens it.
    if (model_->rowCount({}) > 0) list_->setCurrentIndex(model_->index(0));
}

void IndexPane::OpenKeyword(const QModelIndex& row) {
    const reader::IndexKeyword* keyword = model_->Keyword(row.row());
    if (!keyword) return;
    note_->hide();
    pages_->clear();
    // A keyword with a single page opens it at once and hides the pages list.
    if (keyword->entries.size() == 1) {
        pages_->hide();
        pagesLabel_->hide();
        OpenPage(keyword->entries.front());
        return;
    }
    // Several pages share it: the reader picks one by its title.
    const fw::Catalog& catalog = book_.Catalog();
    for (std::size_t entry : keyword->entries) {
        // Entries beyond the catalog are skipped, so the list can hold fewer rows than the keyword
        // has entries.
        if (entry >= catalog.size()) continue;
        auto* item =
            new QListWidgetItem(QString::fromStdString(reader::IndexPageTitle(catalog[entry])));
        item->setData(Qt::UserRole, qulonglong(entry));
        pages_->addItem(item);
    }
    pagesLabel_->show();
    pages_->show();
    pages_->setCurrentRow(0);
    // The first page is made current and focused, so Enter opens it.
    pages_->setFocus();
}

void IndexPane::OpenPage(std::size_t entry) {
    const fw::Catalog& catalog = book_.Catalog();
    if (entry >= catalog.size()) return;
    // The entry's HasFrameset is passed to OpenCatalogPage; a true result means the page opened,
    // and nothing more is done.
    if (OpenCatalogPage(host_, book_, entry, catalog[entry].Def.HasFrameset)) return;
    note_->setText(Folioweaver::tr("Not a page of this eBook: %1")
                       .arg(QString::fromStdString(catalog[entry].Name)));
    note_->show();
}

bool IndexPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != filter_ || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Down or Page Down moves focus from the filter to the list, making the first row current if
    // none is; with no rows the key is swallowed.
    if (key == Qt::Key_Down || key == Qt::Key_PageDown) {
        if (model_->rowCount({}) == 0) return true;
        if (!list_->currentIndex().isValid()) list_->setCurrentIndex(model_->index(0));
        list_->setFocus();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QModelIndex row = list_->currentIndex();
        // Without a current row the first row is tried; with no rows that index is invalid and
        // OpenKeyword does nothing.
        if (!row.isValid()) row = model_->index(0);
        OpenKeyword(row);
        return true;
    }
    return false;
}

} // namespace fw::shell
