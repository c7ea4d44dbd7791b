#include "shell/explorer/ResultTab.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fw::shell {

namespace {

// The grey of the design's trees.
const QColor kSilver(192, 192, 192);

// A hint that shows `text` as it is: a hint that looks like markup would otherwise be
// drawn as rich text.
QString PlainHint(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

QTreeWidgetItem* NodeOf(const search::SearchHit& hit) {
    auto* node = new QTreeWidgetItem(QStringList(QString::fromUtf8(hit.Caption)));
    node->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    return node;
}

} // namespace

ResultTab::ResultTab(std::string caption, std::string description, QWidget* parent)
    : QWidget(parent), caption_(std::move(caption)), description_(std::move(description)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("ResultTree"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette colours = tree_->palette();
    colours.setColor(QPalette::Base, kSilver);
    colours.setColor(QPalette::Window, kSilver);
    tree_->setPalette(colours);
    tree_->setAutoFillBackground(true);
    column->addWidget(tree_, 1);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node, int) {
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
    column->addWidget(status_);
}

QString ResultTab::TabText() const {
    return QString::fromUtf8(caption_).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void ResultTab::AddHit(search::SearchHit hit) {
    tree_->addTopLevelItem(NodeOf(hit));
    hits_.push_back(std::move(hit));
}

void ResultTab::SortHits() {
    search::SortHits(hits_);
    Fill();
}

void ResultTab::Fill() {
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(qsizetype(hits_.size()));
    for (const search::SearchHit& hit : hits_)
        nodes.append(NodeOf(hit));
    tree_->addTopLevelItems(nodes);
    tree_->setUpdatesEnabled(true);
}

void ResultTab::ShowNote(const QString& note) {
    status_->setText(note);
    status_->setToolTip(PlainHint(QString::fromUtf8(description_) + QLatin1Char('\n') + note));
}

} // namespace fw::shell
