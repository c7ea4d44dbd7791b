/*
 * Keeps a tree of the shown page's headings in step with the page by running the outline script in
 * it and applying each answer. Refresh sends one question at a time. Answered feeds the answer
 * into the PageOutline and the signature. Rebuild recreates the items from the outline, Mark bolds
 * the current heading, and GoTo runs the scroll script and then asks again. Questions come from
 * load and scroll signals of each followed view's page and from a timer that runs only while the
 * pane is visible.
 */
#include "shell/explorer/ContentsPane.h"

#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/PageOutlineScript.h"
#include "shell/language/ShellText.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <optional>

namespace fw::shell {

namespace {

// How often the shown pane asks what the window hears nothing of.
constexpr int kPollMilliseconds = 400;

} // namespace

ContentsPane::ContentsPane(BrowserHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("ContentsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("contentsTree"));
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setIndentation(14);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setTextElideMode(Qt::ElideRight);
    tree_->setAccessibleName(Folioweaver::tr("Contents"));
    tree_->setAccessibleDescription(
        Folioweaver::tr("The headings of the page being read; Enter goes to a heading"));
    QPalette colours = tree_->palette();
    colours.setColor(QPalette::Base, QColor(192, 192, 192));
    tree_->setPalette(colours);
    column->addWidget(tree_, 1);

    empty_ = new QLabel(Folioweaver::tr("This page has no headings."), this);
    empty_->setObjectName(QStringLiteral("ContentsEmpty"));
    empty_->setTextFormat(Qt::PlainText);
    empty_->setWordWrap(true);
    empty_->setMargin(6);
    empty_->setAccessibleName(Folioweaver::tr("No headings"));
    empty_->setAccessibleDescription(Folioweaver::tr("The page being read has no headings"));
    column->addWidget(empty_);
    empty_->hide();

    connect(tree_, &QTreeWidget::itemClicked, this, &ContentsPane::GoTo);
    connect(tree_, &QTreeWidget::itemActivated, this, &ContentsPane::GoTo);

    // The timer is started only in showEvent and stopped in hideEvent, so a hidden pane does not
    // poll.
    poll_.setInterval(kPollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &ContentsPane::Refresh);
    connect(&host_, &BrowserHost::ViewCreated, this, &ContentsPane::FollowView);
    if (host_.View()) FollowView(host_.View());
}

void ContentsPane::FollowView(BrowserView* view) {
    if (!view) return;
    QWebEnginePage* page = view->page();
    // Connections to pages of earlier views are not removed; a signal from one only starts a
    // question to the host's current view.
    connect(page, &QWebEnginePage::loadFinished, this, &ContentsPane::Refresh);
    connect(page, &QWebEnginePage::scrollPositionChanged, this, &ContentsPane::Refresh);
    // Clearing the outline means the new view's first answer is taken as a new document, not
    // compared with the old page's headings.
    outline_.Clear();
    Rebuild();
    Refresh();
}

void ContentsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    poll_.start();
    Refresh();
}

void ContentsPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    poll_.stop();
}

void ContentsPane::Refresh() {
    // Load and scroll signals also arrive while the pane is hidden; they ask nothing then.
    if (!isVisible()) return;
    BrowserView* view = host_.View();
    if (!view) return;
    // One question at a time: a page that scrolls all the time gets one more after it.
    if (asking_) {
        askAgain_ = true;
        return;
    }
    asking_ = true;
    askAgain_ = false;
    // Both guards are needed: the pane or the view may be destroyed before the engine calls back.
    QPointer<ContentsPane> pane(this);
    QPointer<BrowserView> guard(view);
    view->page()->runJavaScript(OutlineReadScript(outline_.Document(), signature_),
                                QWebEngineScript::ApplicationWorld,
                                [pane, guard](const QVariant& answer) {
                                    if (!pane) return;
                                    pane->asking_ = false;
                                    // An answer from a view that is no longer the host's is
                                    // dropped, but asking_ is still cleared, so later questions
                                    // are not blocked.
                                    if (guard && guard == pane->host_.View())
                                        pane->Answered(answer);
                                    if (pane->askAgain_) pane->Refresh();
                                });
}

void ContentsPane::Answered(const QVariant& value) {
    const std::optional<OutlineAnswer> answer = ParseOutlineAnswer(value);
    if (!answer) return;
    // An answer brings headings or only a current heading; a current heading alone counts only
    // when its document and signature match what the pane holds.
    if (answer->headings) {
        // The tree is rebuilt only when Set reports a change; the signature is stored either way.
        if (outline_.Set(answer->document, *answer->headings)) {
            signature_ = answer->signature;
            Rebuild();
        }
        signature_ = answer->signature;
    } else if (answer->document != outline_.Document() || answer->signature != signature_) {
        // Headings of a document not known: ask again for them.
        signature_ = 0;
        askAgain_ = true;
        return;
    }
    outline_.SetCurrent(answer->current);
    Mark();
    emit OutlineRead();
}

void ContentsPane::Rebuild() {
    marked_ = nullptr;
    // One slot per heading keeps the indexes in line with the outline; slots of headings without
    // text stay null.
    items_.assign(outline_.size(), nullptr);
    tree_->clear();
    for (std::size_t i = 0; i < outline_.size(); ++i) {
        const reader::OutlineHeading& heading = outline_.Headings()[i];
        if (heading.text.empty()) continue;
        // Under the nearest heading before it of a smaller level that is listed.
        QTreeWidgetItem* parent = nullptr;
        // Walks up the parents until one has an item. For example, if heading 2's parent is an
        // untitled heading 1 whose parent is heading 0, heading 2 goes under heading 0.
        for (std::optional<std::size_t> p = outline_.Parent(i); p && !parent;
             p = outline_.Parent(*p))
            parent = items_[*p];
        // The page's text, shown as plain text (an item's text is never markup).
        const QStringList text{QString::fromStdString(heading.text)};
        auto* item = parent ? new QTreeWidgetItem(parent, text) : new QTreeWidgetItem(text);
        // The heading's outline index is kept in UserRole, so GoTo can send it to the scroll
        // script without searching items_.
        item->setData(0, Qt::UserRole, qulonglong(i));
        if (!parent) tree_->addTopLevelItem(item);
        items_[i] = item;
    }
    tree_->expandAll();
    const bool none = tree_->topLevelItemCount() == 0;
    // The no-headings label waits until some document is known (Document() != 0), so a pane that
    // has had no answer yet does not claim the page has none.
    empty_->setVisible(none && outline_.Document() != 0);
}

void ContentsPane::Mark() {
    QTreeWidgetItem* current = nullptr;
    if (std::optional<std::size_t> index = outline_.Current()) {
        // A heading without text: the listed heading before it.
        for (std::size_t i = *index + 1; i-- > 0 && !current;)
            current = items_[i];
    }
    // When the mark is unchanged, nothing is restyled and the tree is not scrolled again on each
    // poll.
    if (current == marked_) return;
    if (marked_) {
        QFont font = marked_->font(0);
        font.setBold(false);
        marked_->setFont(0, font);
        marked_->setData(0, Qt::AccessibleDescriptionRole, QVariant());
    }
    marked_ = current;
    if (!marked_) return;
    QFont font = marked_->font(0);
    font.setBold(true);
    marked_->setFont(0, font);
    marked_->setData(0, Qt::AccessibleDescriptionRole, Folioweaver::tr("The heading being read"));
    tree_->scrollToItem(marked_);
}

void ContentsPane::GoTo(QTreeWidgetItem* item) {
    BrowserView* view = host_.View();
    if (!item || !view) return;
    // The index stored by Rebuild, back from UserRole.
    const int index = int(item->data(0, Qt::UserRole).toULongLong());
    QPointer<ContentsPane> pane(this);
    view->page()->runJavaScript(OutlineScrollScript(outline_.Document(), index),
                                QWebEngineScript::ApplicationWorld, [pane](const QVariant&) {
                                    // The refresh after scrolling moves the mark to the heading
                                    // just reached, without waiting for the timer.
                                    if (pane) pane->Refresh();
                                });
}

} // namespace fw::shell
