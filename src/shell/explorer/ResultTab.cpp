/*
 * Builds a result tab and keeps its hits, its tree nodes and its lines in one order. AddHit
 * appends a node made by NodeOf and stores the hit in hits_ and a non-empty line in lines_, keyed
 * by the hit's URL. Fill rebuilds every node from hits_ through LineOf, so a sort keeps each line
 * with its hit. HitDelegate reads the line back from the node's kLineRole data, both to size the
 * row and to paint the line. Because nodes and hits are appended and rebuilt together, a clicked
 * node's top-level position is the hit's index in hits_; Finish should follow the last AddHit.
 */
#include "shell/explorer/ResultTab.h"

#include "shell/language/ShellText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fw::shell {

namespace {

// The grey of the design's trees.
const QColor kSilver(192, 192, 192);

// A hint that shows `text` as it is: a hint that looks like markup would otherwise be
// drawn as rich text.
QString PlainHint(const QString& text) {
    // white-space:pre keeps the line breaks and runs of spaces, and the escaping makes any markup
    // show as its characters, so "a<b" is sent as "a&lt;b".
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// The line of text around a hit, kept in the hit's node.
constexpr int kLineRole = Qt::UserRole + 1;

// The line's type is 85% of the row's, so 10 pt gives 8.5 pt. A font sized in pixels reports a
// point size of -1, which gives a fixed 8 pt instead.
QFont LineFont(const QFont& font) {
    QFont small(font);
    small.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.85 : 8);
    return small;
}

// A hit's node: its title as usual, and under it the line of text around the match in a
// smaller type, cut to the width of the pane.
class HitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A row with a line grows by one line of the smaller font plus 2 pixels. paint uses this same
    // height for the line, so the two must stay in step.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(kLineRole).toString().isEmpty())
            size.rheight() += QFontMetrics(LineFont(option.font)).height() + 2;
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString line = index.data(kLineRole).toString();
        // A node without a line is painted as an ordinary row.
        if (line.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QFont font = LineFont(option.font);
        const int lineHeight = QFontMetrics(font).height() + 2;
        // The row's background (selection, hover) behind both lines.
        QStyleOptionViewItem row(option);
        initStyleOption(&row, index);
        // With the text and icon cleared, drawControl paints only the background, across the whole
        // taller row. The title is then drawn over its upper part.
        row.text.clear();
        row.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);
        QStyleOptionViewItem title(option);
        // The title is confined to the upper part so that the base delegate centres it there and
        // not across both lines.
        title.rect.setHeight(option.rect.height() - lineHeight);
        QStyledItemDelegate::paint(painter, title, index);
        // The line starts where the title's text does.
        QStyleOptionViewItem text(title);
        // initStyleOption fills in the icon and text again, so the text rectangle it yields starts
        // after the icon.
        initStyleOption(&text, index);
        const QRect titleText = style->subElementRect(QStyle::SE_ItemViewItemText, &text, widget);
        // The line sits just below the title's area and runs to the row's right end, less 2
        // pixels.
        QRect at(titleText.left(), title.rect.bottom() + 1,
                 option.rect.right() - titleText.left() - 2, lineHeight);
        painter->save();
        painter->setFont(font);
        const bool selected = option.state & QStyle::State_Selected;
        QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // When the row is not selected the line is dimmed to 70% opacity; a selected row uses the
        // full highlighted text colour.
        if (!selected) colour.setAlphaF(0.7);
        painter->setPen(colour);
        painter->drawText(at, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(line, Qt::ElideRight, at.width()));
        painter->restore();
    }
};

// The node is returned without a parent, and the tree takes ownership when it is added.
// simplified() turns the runs of whitespace and line breaks in page text into single spaces, so
// the line fits one row.
QTreeWidgetItem* NodeOf(const search::SearchHit& hit, const std::string& line) {
    const QString title = QString::fromUtf8(hit.Caption);
    auto* node = new QTreeWidgetItem(QStringList(title));
    node->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    const QString text = QString::fromUtf8(line).simplified();
    // An empty string is stored as well, and the delegate takes it to mean no line.
    node->setData(0, kLineRole, text);
    // The whole title and line, however narrow the pane.
    node->setToolTip(0, PlainHint(text.isEmpty() ? title : title + QLatin1Char('\n') + text));
    return node;
}

} // namespace

ResultTab::ResultTab(std::string caption, std::string description, QWidget* parent)
    : QWidget(parent), caption_(std::move(caption)), description_(std::move(description)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The tree and the empty_ label share the column with equal stretch. Finish shows one and
    // hides the other; until then only the tree is visible.
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("ResultTree"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both the Base and Window roles are set, with autoFill, so the silver fills the area even
    // beyond the nodes.
    QPalette colours = tree_->palette();
    colours.setColor(QPalette::Base, kSilver);
    colours.setColor(QPalette::Window, kSilver);
    tree_->setPalette(colours);
    tree_->setAutoFillBackground(true);
    tree_->setItemDelegate(new HitDelegate(tree_));
    tree_->setTextElideMode(Qt::ElideRight);
    column->addWidget(tree_, 1);
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("ResultEmpty"));
    empty_->setTextFormat(Qt::PlainText);
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMargin(8);
    empty_->hide();
    column->addWidget(empty_, 1);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node, int) {
        // indexOfTopLevelItem gives -1 for a node that is not top-level, and no signal is sent
        // then.
        const int index = tree_->indexOfTopLevelItem(node);
        if (index >= 0) emit HitClicked(index);
    });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ResultStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setFixedHeight(16);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_->setText(QString::fromUtf8(description_));
    status_->setToolTip(PlainHint(QString::fromUtf8(description_)));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("ResultCount"));
    count_->setTextFormat(Qt::PlainText);
    count_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    count_->setFixedHeight(16);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The count stays hidden until Finish gives it its text.
    count_->hide();
    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(0);
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(count_);
    column->addLayout(statusRow);
}

// A caption "cat" with scope "titles" gives "cat (titles)". Each "&" is then doubled, so "R&D"
// shows as written instead of marking D as an access key.
QString ResultTab::TabText() const {
    QString text = QString::fromUtf8(caption_);
    if (!scope_.isEmpty()) text = Folioweaver::tr("%1 (%2)").arg(text, scope_);
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The node is made before the hit is moved. Lines are keyed by URL, so a later hit with the same
// URL and a non-empty line replaces the line kept for an earlier one, and an empty line leaves it
// as it was.
void ResultTab::AddHit(search::SearchHit hit, std::string line) {
    tree_->addTopLevelItem(NodeOf(hit, line));
    if (!line.empty()) lines_[hit.Location.Url] = std::move(line);
    hits_.push_back(std::move(hit));
}

std::string ResultTab::LineOf(const search::SearchHit& hit) const {
    const auto found = lines_.find(hit.Location.Url);
    return found == lines_.end() ? std::string() : found->second;
}

// 1 hit gives "1 page" and 14 give "14 pages". With no hits, an empty phrase gives the
// loaded-search text and any other phrase gives the quoted one.
void ResultTab::Finish(const QString& phrase) {
    const std::size_t pages = hits_.size();
    count_->setText(pages == 1 ? Folioweaver::tr("1 page")
                               : Folioweaver::tr("%1 pages").arg(qulonglong(pages)));
    count_->show();
    const bool none = pages == 0;
    if (none)
        empty_->setText(phrase.isEmpty() ? Folioweaver::tr("This result holds no page.")
                                         : Folioweaver::tr("No page holds \"%1\".").arg(phrase));
    empty_->setVisible(none);
    tree_->setVisible(!none);
}

// hits_ is reordered first, and then the tree, which holds its own copies of titles and lines, is
// rebuilt to match it.
void ResultTab::SortHits() {
    search::SortHits(hits_);
    Fill();
}

void ResultTab::Fill() {
    // Updates are off while the tree is cleared and every node is added in one call, so the tree
    // is not repainted for each node.
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(qsizetype(hits_.size()));
    for (const search::SearchHit& hit : hits_)
        nodes.append(NodeOf(hit, LineOf(hit)));
    tree_->addTopLevelItems(nodes);
    tree_->setUpdatesEnabled(true);
}

void ResultTab::ShowNote(const QString& note) {
    status_->setText(note);
    // The hint keeps the description, with the note on the line below it.
    status_->setToolTip(PlainHint(QString::fromUtf8(description_) + QLatin1Char('\n') + note));
}

} // namespace fw::shell
