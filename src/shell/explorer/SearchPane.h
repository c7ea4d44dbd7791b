#pragma once
// SearchPane: the search page of the explorer bar. The reader types a phrase ("ebSearch"),
// picks a scope ("cbSearchWhere": titles, keywords, all text), may narrow the search to the
// hits of the active result tab ("bCurrentOnly"), and starts ("bStartSearch", or Enter
// while the page shows) and stops ("bSearchStop") it. Every search gets a result tab of
// its own ("sPC", see ResultTab) whose caption is the phrase (cut after 10 bytes) and whose
// description names the search; a click on a hit opens its page. A result tab is saved to
// a ".fws" file ("bSaveSearch") and loaded back into a new tab ("bOpenSearch"); the tab
// pop-up "msPopup" removes the active tab ("msRemove"). While a search runs, "SrchAnim"
// moves and "SrchProgress" counts the pages. The scope starts at all text, as a reader
// expects. A hit opened shows its page with the phrase found in it (HitOpened: the find
// bar takes the phrase once the page has loaded, in the window or in the eBook's target
// frame).
//
// One search runs at a time, on a worker of its own (SearchWorker) over the session's open
// eBook file; its hits reach the tab in catalog order while the window stays responsive.
// A tab whose search runs is never removed under it: removing it, and the window's close
// (StopAndWait), stop the search and wait for it first. A page that cannot be read ends the
// search after the pages before it, and the tab's status line names the fault.
//
// Searching, saving and loading exist only in an eBook; the authoring window answers them
// with a message.

#include "search/Searcher.h"

#include <QPointer>
#include <QWidget>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace fw::shell {

class BrowserHost;
class PresentedBook;
class ResultTab;
class SearchWorker;

class SearchPane : public QWidget {
    Q_OBJECT
public:
    // `window` is the main window: the parent of prompts, and the owner of the search tool
    // button whose caption begins a tab's description.
    SearchPane(QWidget* window, const PresentedBook& book, BrowserHost& host, QWidget* parent);
    ~SearchPane() override;

    // bStartSearch: a search of the text in the chosen scope, in a new tab.
    void Start();
    // bSearchStop: the running search ends after the page under test; its hits stay.
    void Stop();
    // A running search is stopped and waited for, and its end is taken as usual.
    void StopAndWait();
    bool Searching() const { return worker_ != nullptr; }
    // Whether a search may start now (bStartSearch is enabled).
    bool CanStart() const;

    // msRemove: the active tab goes (its search stopped first), the first one is shown.
    void RemoveActiveTab();
    // bSaveSearch and bOpenSearch.
    void SaveActiveTab();
    void OpenSavedSearch();

    // The bar shows this page: the buttons are brought up to date and the text takes the
    // focus.
    void PageShown();
    // The scope list selects its all-text entry when it has no selection.
    void SelectDefaultScope();

    // For the translation of an eBook: the text of a scope's entry, and the removal of the
    // keywords entry (the list's second entry is the all-text entry from then on).
    void SetScopeText(search::SearchScope scope, const QString& text);
    void RemoveKeywordsEntry();
    bool KeywordsEntryRemoved() const { return keywordsRemoved_; }
    // The design's three entries back, none chosen (before another eBook's translation).
    void RestoreScopeList();

signals:
    // A hit's page is opening, in `frame` of the shown document (empty: the whole window);
    // the phrase that found it (empty for a loaded search).
    void HitOpened(const QString& phrase, const QString& frame);

private:
    // The pane from top to bottom: the tool buttons, the text and scope, the animation and
    // progress bars, the result tabs.
    void BuildControls();
    void BuildButtons(QVBoxLayout* column);
    void BuildTextRow(QVBoxLayout* column);
    void BuildProgressBars(QVBoxLayout* column);
    void BuildResultTabs(QVBoxLayout* column);
    void UpdateSearchButtons();
    ResultTab* ActiveTab() const;
    ResultTab* AddResultTab(std::string caption, std::string description, const QString& scope = {},
                            const QString& phrase = {});
    void SearchFinished(const search::SearchResult& result);
    void SetBusy(bool busy);
    void OpenResult(ResultTab* tab, int index);
    std::string SearchButtonCaption() const;
    bool RefuseOutsideEBook();

    QWidget* window_;
    const PresentedBook& book_;
    BrowserHost& host_;

    QToolButton* startButton_ = nullptr;
    QToolButton* stopButton_ = nullptr;
    QToolButton* openButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QLineEdit* text_ = nullptr;
    QCheckBox* currentOnly_ = nullptr;
    QComboBox* scope_ = nullptr;
    QProgressBar* anim_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QMenu* popup_ = nullptr;

    bool keywordsRemoved_ = false;
    SearchWorker* worker_ = nullptr; // the running search; nullptr when idle
    QPointer<ResultTab> runningTab_; // the tab it fills
};

} // namespace fw::shell
