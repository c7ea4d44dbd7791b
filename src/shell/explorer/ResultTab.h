#pragma once
// ResultTab: one page of the search pane's result tabs ("sPC"): the hits of one search, or
// of a saved search loaded back, as a tree of pages ("ResultTree": one top-level node per
// hit, its caption the page title) over a status line ("ResultStatus") that holds the
// tab's description, also as its hint. The tab keeps its caption, its description and its
// hits as the searcher and the saved-search files have them (UTF-8), in the tree's order.
//
// Captions, descriptions and faults may come from an eBook or a file: they are shown as
// plain text only.

#include "search/Searcher.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QTreeWidget;

namespace fw::shell {

class ResultTab : public QWidget {
    Q_OBJECT
public:
    ResultTab(std::string caption, std::string description, QWidget* parent = nullptr);

    const std::string& Caption() const { return caption_; }
    const std::string& Description() const { return description_; }
    const std::vector<search::SearchHit>& Hits() const { return hits_; }
    // The caption as the tab shows it ("&" is no access key).
    QString TabText() const;

    // A node appended at the end of the tree.
    void AddHit(search::SearchHit hit);
    // The nodes ordered by caption (letter case ignored; equal captions keep their order).
    void SortHits();
    // The status line tells `note` (what went wrong) instead of the description, which
    // stays in the hint, with the note below it.
    void ShowNote(const QString& note);

signals:
    // The reader clicked the node of hit `index`.
    void HitClicked(int index);

private:
    void Fill();

    std::string caption_;
    std::string description_;
    std::vector<search::SearchHit> hits_;
    QTreeWidget* tree_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace fw::shell
