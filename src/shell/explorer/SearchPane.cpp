/*
 * Builds the search page and runs at most one search at a time. Start gathers the phrase, the
 * entries (the whole catalog or the active tab's hits), the scope and the options into a
 * SearchJob. It opens a new ResultTab as runningTab_ and starts a SearchWorker, whose callbacks
 * move the progress bar and append hits to that tab. SearchFinished completes the tab, resets the
 * controls and clears worker_ and runningTab_ together. UpdateSearchButtons runs after each change
 * of text, tab or search state, and saved searches are written from tabs or loaded into new ones.
 */
#include "shell/explorer/SearchPane.h"

#include "content/ContentUrl.h"
#include "core/CompilerOptions.h"
#include "search/SavedSearch.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browsing/NamedPage.h"
#include "shell/explorer/ResultTab.h"
#include "shell/explorer/SearchWorker.h"
#include "shell/explorer/StoredPageOpening.h"
#include "shell/language/ErrorText.h"
#include "shell/language/ShellText.h"
#include "shell/model/BookNavigation.h"
#include "shell/model/PresentedBook.h"
#include "shell/platform/FileChoosers.h"
#include "shell/platform/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineScript>

#include <vector>

namespace fw::shell {

namespace {

// These texts are only marked for translation here and are translated in the "Folioweaver" context
// where they are used.
const char* const kOnlyInEBook =
    QT_TRANSLATE_NOOP("Folioweaver", "Only available in compiled presentation");
const char* const kSavedSearchFilter = QT_TRANSLATE_NOOP("Folioweaver", "Folioweaver 搜索 (*.fws)");

// The icon comes from the desktop theme when it has one, and otherwise from the style's standard
// pixmap. The hint is translated once, when the button is made.
QToolButton* PaneButton(QWidget* bar, const char* name, const char* hint, const char* icon,
                        QStyle::StandardPixmap fallback) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(Folioweaver::tr(hint));
    button->setIcon(
        QIcon::fromTheme(QString::fromLatin1(icon), QApplication::style()->standardIcon(fallback)));
    button->setAutoRaise(true);
    button->setFixedSize(31, 30);
    return button;
}

} // namespace

// UpdateSearchButtons runs once every control exists. The text box is still empty, so the start
// button begins disabled.
SearchPane::SearchPane(QWidget* window, const PresentedBook& book, BrowserHost& host,
                       QWidget* parent)
    : QWidget(parent), window_(window), book_(book), host_(host) {
    setObjectName(QStringLiteral("SearchPage"));
    BuildControls();
    UpdateSearchButtons();
}

SearchPane::~SearchPane() {
    // The worker's destructor stops the search and waits for it; nothing of it is
    // delivered to controls that are going.
    if (worker_) worker_->StopAndWait();
}

// Controls are added from top to bottom in this order. Only the result tabs take the stretch.
void SearchPane::BuildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    BuildButtons(column);
    BuildTextRow(column);
    BuildProgressBars(column);
    BuildResultTabs(column);
}

void SearchPane::BuildButtons(QVBoxLayout* column) {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("tbSearch"));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(0);
    startButton_ = PaneButton(bar, "bStartSearch", QT_TRANSLATE_NOOP("Folioweaver", "搜索"),
                              "edit-find", QStyle::SP_FileDialogContentsView);
    stopButton_ = PaneButton(bar, "bSearchStop", QT_TRANSLATE_NOOP("Folioweaver", "停止"),
                             "process-stop", QStyle::SP_BrowserStop);
    openButton_ = PaneButton(bar, "bOpenSearch", QT_TRANSLATE_NOOP("Folioweaver", "加载保存的搜索"),
                             "document-open", QStyle::SP_DialogOpenButton);
    saveButton_ = PaneButton(bar, "bSaveSearch", QT_TRANSLATE_NOOP("Folioweaver", "保存搜索结果"),
                             "document-save", QStyle::SP_DialogSaveButton);
    for (QToolButton* button : {startButton_, stopButton_, openButton_, saveButton_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    column->addWidget(bar);
    connect(startButton_, &QToolButton::clicked, this, &SearchPane::Start);
    connect(stopButton_, &QToolButton::clicked, this, &SearchPane::Stop);
    connect(openButton_, &QToolButton::clicked, this, &SearchPane::OpenSavedSearch);
    connect(saveButton_, &QToolButton::clicked, this, &SearchPane::SaveActiveTab);
}

void SearchPane::BuildTextRow(QVBoxLayout* column) {
    auto* upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("sPanel"));
    auto* fields = new QVBoxLayout(upper);
    fields->setContentsMargins(8, 2, 8, 2);
    text_ = new QLineEdit(upper);
    text_->setObjectName(QStringLiteral("ebSearch"));
    currentOnly_ = new QCheckBox(Folioweaver::tr("只在当前结果"), upper);
    currentOnly_->setObjectName(QStringLiteral("bCurrentOnly"));
    scope_ = new QComboBox(upper);
    scope_->setObjectName(QStringLiteral("cbSearchWhere"));
    // RestoreScopeList leaves no scope selected (index -1) until SelectDefaultScope or the reader
    // picks one.
    RestoreScopeList();
    fields->addWidget(text_);
    fields->addWidget(currentOnly_);
    fields->addWidget(scope_);
    column->addWidget(upper);
    // Typing or clearing the text switches the start button on or off.
    connect(text_, &QLineEdit::textChanged, this, &SearchPane::UpdateSearchButtons);
}

void SearchPane::BuildProgressBars(QVBoxLayout* column) {
    anim_ = new QProgressBar(this);
    anim_->setObjectName(QStringLiteral("SrchAnim"));
    anim_->setTextVisible(false);
    anim_->setFixedHeight(8);
    // A range of 0..1 at value 0 is the idle, empty bar; SetBusy switches it to 0..0 to animate.
    // progress_ gets its real range from the worker's started event.
    anim_->setRange(0, 1);
    anim_->setValue(0);
    column->addWidget(anim_);

    auto* progressPanel = new QWidget(this);
    progressPanel->setObjectName(QStringLiteral("lPpanel"));
    auto* progressRow = new QVBoxLayout(progressPanel);
    progressRow->setContentsMargins(8, 0, 8, 0);
    progress_ = new QProgressBar(progressPanel);
    progress_->setObjectName(QStringLiteral("SrchProgress"));
    progress_->setTextVisible(false);
    progress_->setFixedHeight(12);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progressRow->addWidget(progress_);
    column->addWidget(progressPanel);
}

void SearchPane::BuildResultTabs(QVBoxLayout* column) {
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("sPC"));
    tabs_->setUsesScrollButtons(true);
    tabs_->setElideMode(Qt::ElideRight);
    column->addWidget(tabs_, 1);
    connect(tabs_, &QTabWidget::currentChanged, this, &SearchPane::UpdateSearchButtons);

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("msPopup"));
    QAction* remove = popup_->addAction(Folioweaver::tr("删除页面(&R)"));
    remove->setObjectName(QStringLiteral("msRemove"));
    connect(remove, &QAction::triggered, this, &SearchPane::RemoveActiveTab);
    tabs_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu appears only while there is a tab. It removes the active tab, not the one under the
    // pointer.
    connect(tabs_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (tabs_->count() > 0) popup_->popup(tabs_->mapToGlobal(at));
    });
}

bool SearchPane::CanStart() const {
    // The start button's state already holds the rule: text present and no search running.
    return startButton_->isEnabled();
}

void SearchPane::UpdateSearchButtons() {
    startButton_->setEnabled(!text_->text().isEmpty() && !Searching());
    stopButton_->setEnabled(Searching());
    const ResultTab* active = ActiveTab();
    // Searching within the current results and saving both need an active tab that holds hits.
    const bool hasHits = active && !active->Hits().empty();
    currentOnly_->setEnabled(hasHits);
    saveButton_->setEnabled(hasHits);
    // The tab bar is a stop of the Tab key only while it has a tab to name it.
    tabs_->tabBar()->setFocusPolicy(tabs_->count() > 0 ? Qt::TabFocus : Qt::NoFocus);
}

ResultTab* SearchPane::ActiveTab() const {
    // This gives null while there is no tab.
    return qobject_cast<ResultTab*>(tabs_->currentWidget());
}

// The tab is parented to tabs_ and made current, so ActiveTab returns it next. The click handler
// captures the tab itself, so a tab's index can change without affecting it.
ResultTab* SearchPane::AddResultTab(std::string caption, std::string description,
                                    const QString& scope, const QString& phrase) {
    auto* tab = new ResultTab(std::move(caption), std::move(description), tabs_);
    tab->SetScopeName(scope);
    tab->SetPhrase(phrase);
    connect(tab, &ResultTab::HitClicked, this, [this, tab](int index) { OpenResult(tab, index); });
    tabs_->setCurrentIndex(tabs_->addTab(tab, tab->TabText()));
    return tab;
}

// The caption is looked up by object name anywhere under the window. If there is no such button,
// the searcher's default caption is used.
std::string SearchPane::SearchButtonCaption() const {
    // The tool button's caption as the eBook's translation left it.
    if (auto* button = window_->findChild<QToolButton*>(QStringLiteral("bSearch")))
        return button->text().toStdString();
    return std::string(search::kSearchButtonCaption);
}

// Outside presentation mode this shows the message and returns true, and the caller gives up.
bool SearchPane::RefuseOutsideEBook() {
    if (book_.PresentationMode()) return false;
    CurrentPrompts().Message(window_, Folioweaver::tr(kOnlyInEBook));
    return true;
}

void SearchPane::Start() {
    if (Searching() || RefuseOutsideEBook()) return;
    const std::string text = text_->text().toStdString();
    if (text.empty()) return;

    // The job shares ownership of the catalog, so the worker's copy stays alive for the whole
    // search.
    std::shared_ptr<const fw::Catalog> catalog = book_.SharedCatalog();
    // A search in the current results visits the hits of the active tab, in its order (the
    // whole catalog when it has none).
    const ResultTab* narrowed = currentOnly_->isChecked() ? ActiveTab() : nullptr;
    search::SearchEntries entries;
    if (narrowed && !narrowed->Hits().empty()) {
        std::vector<PageLocation> locations;
        locations.reserve(narrowed->Hits().size());
        for (const search::SearchHit& hit : narrowed->Hits())
            locations.push_back(hit.Location);
        entries = search::NarrowedEntries(*catalog, locations);
    } else {
        entries = search::AllEntries(*catalog);
    }
    std::string description = search::ResultTabDescription(
        SearchButtonCaption(), text, narrowed ? &narrowed->Description() : nullptr);

    // The options are copied, or defaults are used when the eBook has no options record.
    const OptionsRecord options = book_.Options() ? *book_.Options() : OptionsRecord();
    SearchJob job{
        .book = book_.File(),
        .catalog = std::move(catalog),
        .entries = std::move(entries),
        .request = search::SearchRequest::For(
            text, search::ScopeFromListIndex(scope_->currentIndex(), keywordsRemoved_), options),
    };

    // A narrower scope than all text is named in the tab's text.
    const search::SearchScope scope = job.request.Scope;
    // runningTab_ is set before the worker exists, so that its first hit already has a tab to go
    // to.
    runningTab_ = AddResultTab(
        search::ResultTabCaption(text), std::move(description),
        scope == search::SearchScope::AllText ? QString() : scope_->currentText(), text_->text());
    SetBusy(true);
    SearchWorkerEvents events;
    events.started = [this](int pages) {
        progress_->setRange(0, pages);
        progress_->setValue(0);
    };
    events.progress = [this](int done) { progress_->setValue(done); };
    events.hit = [this](const search::SearchHit& hit) {
        // After SearchFinished or the removal of the tab, runningTab_ is null and later hits are
        // dropped.
        if (!runningTab_) return;
        search::SearchHit kept = hit;
        // The line is moved out of the copy, so its text is kept in the tab's line map through
        // AddHit.
        std::string line = std::move(kept.Line);
        runningTab_->AddHit(std::move(kept), std::move(line));
    };
    events.finished = [this](const search::SearchResult& result) { SearchFinished(result); };
    worker_ = new SearchWorker(std::move(job), std::move(events), this);
    // The buttons are updated once worker_ is set and before the worker starts.
    UpdateSearchButtons();
    worker_->Start();
}

void SearchPane::Stop() {
    // This only asks the worker to stop and does not wait for it.
    if (worker_) worker_->Stop();
}

void SearchPane::StopAndWait() {
    // This blocks until the worker has ended and then finishes the tab with its result at once,
    // before the caller goes on.
    if (worker_) SearchFinished(worker_->StopAndWait());
}

void SearchPane::SearchFinished(const search::SearchResult& result) {
    if (ResultTab* tab = runningTab_) {
        // Sorting happens only when the request asked for it, and before Finish counts the hits.
        if (worker_ && worker_->Request().SortSearch) tab->SortHits();
        tab->Finish(tab->Phrase());
        if (result.Outcome == search::SearchOutcome::Failed)
            tab->ShowNote(Folioweaver::tr("Search stopped: %1").arg(ErrorText(result.Failure)));
    }
    SetBusy(false);
    // The text is cleared, which disables the start button. Unchecking "current only" means the
    // next search covers the whole catalog unless the reader checks it again.
    text_->clear();
    currentOnly_->setChecked(false);
    // deleteLater waits for the event loop, because this can run inside the worker's own finished
    // callback.
    if (worker_) worker_->deleteLater();
    worker_ = nullptr;
    runningTab_ = nullptr;
    UpdateSearchButtons();
}

void SearchPane::SetBusy(bool busy) {
    // A bar without a range moves by itself.
    anim_->setRange(0, busy ? 0 : 1);
    anim_->setValue(0);
}

void SearchPane::RemoveActiveTab() {
    ResultTab* tab = ActiveTab();
    if (!tab) return;
    // The running tab is stopped and finished first, so runningTab_ is cleared before the tab is
    // deleted and no later hit can reach it.
    if (tab == runningTab_) StopAndWait();
    tabs_->removeTab(tabs_->indexOf(tab));
    // removeTab only takes the page out of the tab widget, so the tab is deleted here.
    delete tab;
    if (tabs_->count() > 0) tabs_->setCurrentIndex(0);
    UpdateSearchButtons();
}

// Every hit of the active tab is saved in tab order, together with the eBook's id; lines are not
// saved. If writing fails, the error is shown and nothing else changes.
void SearchPane::SaveActiveTab() {
    if (RefuseOutsideEBook()) return;
    const ResultTab* tab = ActiveTab();
    if (!tab) return;
    const QString path = ChooseSaveFile(window_, Folioweaver::tr("保存搜索"),
                                        Folioweaver::tr(kSavedSearchFilter), QStringLiteral("fws"));
    if (path.isEmpty()) return;
    search::SavedSearch saved;
    saved.EBookId = book_.EBookId();
    saved.Caption = tab->Caption();
    saved.Description = tab->Description();
    saved.Nodes = tab->Hits();
    try {
        search::SaveSavedSearchFile(path.toStdString(), saved, {book_.EBookPath()});
    } catch (const std::exception& error) {
        CurrentPrompts().Error(window_, ErrorText(error));
    }
}

// The loader is given the eBook's id. A file from another eBook raises ForeignSavedSearchError,
// which is caught before std::exception so that it gets a message and not an error.
void SearchPane::OpenSavedSearch() {
    if (RefuseOutsideEBook()) return;
    const QString path = ChooseOpenFile(window_, Folioweaver::tr("加载保存的搜索"),
                                        Folioweaver::tr(kSavedSearchFilter), QString());
    if (path.isEmpty()) return;
    search::SavedSearch saved;
    try {
        saved = search::LoadSavedSearchFile(path.toStdString(), book_.EBookId());
    } catch (const search::ForeignSavedSearchError& refused) {
        CurrentPrompts().Message(window_, ErrorText(refused));
        return;
    } catch (const std::exception& error) {
        // A damaged file makes no tab.
        CurrentPrompts().Error(window_, ErrorText(error));
        return;
    }
    // A loaded tab has no scope and no phrase, and its hits have no lines. Finish({}) therefore
    // gives it the loaded-search text when it is empty.
    ResultTab* tab = AddResultTab(std::move(saved.Caption), std::move(saved.Description));
    for (search::SearchHit& node : saved.Nodes)
        tab->AddHit(std::move(node));
    tab->Finish({});
    UpdateSearchButtons();
}

void SearchPane::OpenResult(ResultTab* tab, int index) {
    // An index outside the tab's hits is ignored.
    if (index < 0 || std::size_t(index) >= tab->Hits().size()) return;
    const search::SearchHit& hit = tab->Hits()[std::size_t(index)];
    // Only a stored file of the eBook opens: a location from a saved file is no link of
    // the eBook's own and never names a special link, a program or another place.
    const fw::Catalog& catalog = book_.Catalog();
    const std::optional<std::size_t> entry = catalog.IndexOf(hit.Location.Url);
    if (!entry) {
        tab->ShowNote(Folioweaver::tr("Not a page of this eBook: %1")
                          .arg(QString::fromUtf8(hit.Location.Url)));
        return;
    }
    // The page shows where the phrase is (a search of all text found it in the page),
    // whether it fills the window or the eBook's target frame.
    const QString phrase = tab->ScopeName().isEmpty() ? tab->Phrase() : QString();
    // The callback may run after the pane is gone, and the QPointer then becomes null, so the
    // signal is skipped.
    QPointer<SearchPane> pane(this);
    const bool opened = OpenCatalogPage(
        host_, book_, *entry, hit.Location.IsFrameset, [pane, phrase](const std::string& frame) {
            if (pane && !phrase.isEmpty())
                emit pane->HitOpened(phrase, QString::fromStdString(frame));
        });
    // A page that OpenCatalogPage could not open gets the same note as a URL missing from the
    // catalog.
    if (!opened)
        tab->ShowNote(Folioweaver::tr("Not a page of this eBook: %1")
                          .arg(QString::fromUtf8(hit.Location.Url)));
}

void SearchPane::PageShown() {
    UpdateSearchButtons();
    text_->setFocus();
}

// A scope already chosen is kept. Otherwise the last entry is picked, which is all text whether
// the list has three entries or two.
void SearchPane::SelectDefaultScope() {
    // All text is the list's last entry, with or without the keywords entry.
    if (scope_->currentIndex() < 0 && scope_->count() > 0)
        scope_->setCurrentIndex(scope_->count() - 1);
}

// With the keywords entry present the indices are 0, 1 and 2; without it, all text moves to 1 and
// the keywords text is skipped.
void SearchPane::SetScopeText(search::SearchScope scope, const QString& text) {
    int index = -1;
    switch (scope) {
    case search::SearchScope::Titles:
        index = 0;
        break;
    case search::SearchScope::Keywords:
        index = keywordsRemoved_ ? -1 : 1;
        break;
    case search::SearchScope::AllText:
        index = keywordsRemoved_ ? 1 : 2;
        break;
    }
    if (index >= 0 && index < scope_->count()) scope_->setItemText(index, text);
}

// The list goes back to its three entries with none selected, and the flag is reset to match.
void SearchPane::RestoreScopeList() {
    scope_->clear();
    scope_->addItems(
        {Folioweaver::tr("仅标题"), Folioweaver::tr("仅关键字"), Folioweaver::tr("全部文本")});
    scope_->setCurrentIndex(-1);
    keywordsRemoved_ = false;
}

// Calling this again does nothing, so index 1 (keywords) is never removed twice.
void SearchPane::RemoveKeywordsEntry() {
    if (keywordsRemoved_) return;
    scope_->removeItem(1);
    keywordsRemoved_ = true;
}

} // namespace fw::shell
