#pragma once
// ResultTab: one page of the search pane's result tabs ("sPC"): the hits of one search, or
// of a saved search loaded back, as a tree of pages ("ResultTree": one top-level node per
// hit, its caption the page title) over a status line ("ResultStatus") that holds the
// tab's description, also as its hint. The tab keeps its caption, its description and its
// hits as the searcher and the saved-search files have them (UTF-8), in the tree's order.
//
// Below each hit's title the tree shows the line of page text around its first match
// (when the search read one). Once the search has ended the status line's right end counts
// the pages ("ResultCount": "14 pages"), and a search that found nothing says so in place
// of the tree ("ResultEmpty": No page holds "cat".). A search in a narrower scope than all
// text names it in the tab's text, so that two searches of one phrase are told apart.
//
// Captions, descriptions, lines and faults may come from an eBook or a file: they are
// shown as plain text only.

#include "search/Searcher.h"

#include <QWidget>

#include <map>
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

    // The scope the search was made in, when it was narrower than all text ("titles"):
    // the tab's text names it.
    void SetScopeName(const QString& scope) { scope_ = scope; }
    const QString& ScopeName() const { return scope_; }
    // The phrase the search looked for, as typed (empty for a loaded search).
    void SetPhrase(const QString& phrase) { phrase_ = phrase; }
    const QString& Phrase() const { return phrase_; }
    // A node appended at the end of the tree, with the line of text around the match.
    void AddHit(search::SearchHit hit, std::string line = {});
    // The line shown under a hit (empty: none).
    std::string LineOf(const search::SearchHit& hit) const;
    // The search has ended (or the saved search is loaded): the count is shown, and a
    // search without hits says that no page holds `phrase` (a loaded one: that it holds
    // none).
    void Finish(const QString& phrase);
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
    std::map<std::string, std::string> lines_; // by the hit's location
    QString scope_;
    QString phrase_;
    QTreeWidget* tree_ = nullptr;
    QLabel* empty_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* count_ = nullptr;
};

} // namespace fw::shell
