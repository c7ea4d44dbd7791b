/*
 * Turns the engine's calls on a page into the window's decisions. acceptNavigationRequest builds a
 * NavigationSource from the engine's navigation type, the reader-input flag and two short lists of
 * navigations the program announced, asks BeforeNavigate, and carries out its answer. The
 * reader-input flag is set by NoteReaderInput and cleared by a new URL or by a navigation type
 * that UsesReaderInput. The page's JavaScript dialogs go through RunDialog, where PageDialogs
 * chooses whether a dialog is shown, shown with an offer to end them, or dismissed; dialogsUp_
 * counts dialogs still waiting, which EndDialogs uses to close one.
 */
#include "shell/browser/BrowserPage.h"

#include "content/ContentUrl.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browser/HeldFramePages.h"
#include "shell/language/ShellText.h"
#include "shell/platform/EventWait.h"
#include "shell/platform/Prompts.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>

namespace fw::shell {

namespace {

QWidget* ViewOf(QWebEnginePage* page) {
    return QWebEngineView::forPage(page);
}

// Any type not listed, like NavigationTypeOther, maps to Other.
EngineNavigation FromEngine(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return EngineNavigation::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped:
        return EngineNavigation::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return EngineNavigation::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return EngineNavigation::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return EngineNavigation::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return EngineNavigation::Redirect;
    case QWebEnginePage::NavigationTypeOther:
        break;
    }
    return EngineNavigation::Other;
}

// Frame navigations the program asked for and has not seen yet; a few are enough.
constexpr size_t kProgramNavigationsKept = 8;

// The file an internal URL names, however it is spelt; the URL itself for any other.
std::string PageKey(const QUrl& url) {
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    const std::string path = content::RequestPath(text);
    return path.empty() ? text : path;
}

} // namespace

BrowserPage::BrowserPage(ContentProfile& profile, QObject* parent)
    : QWebEnginePage(profile.Profile(), parent), profile_(profile) {
    // A new document has seen none of the reader's input.
    connect(this, &QWebEnginePage::urlChanged, this, [this] { readerInput_ = false; });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                // Every feature request is denied without asking the reader.
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

void BrowserPage::NoteReaderInput() {
    readerInput_ = true;
}

void BrowserPage::ExpectProgramNavigation(const QUrl& url) {
    // The list is bounded: with 8 held, the oldest is dropped before the new one is added, so an
    // announcement never taken is lost after 8 newer ones.
    if (programNavigations_.size() >= kProgramNavigationsKept)
        programNavigations_.erase(programNavigations_.begin());
    // The fragment is removed here and in TakeProgramNavigation, so a URL that differs only in its
    // anchor still matches.
    programNavigations_.push_back(url.adjusted(QUrl::RemoveFragment));
}

void BrowserPage::ExpectPageNavigation(const QUrl& url) {
    if (pageNavigations_.size() >= kProgramNavigationsKept)
        pageNavigations_.erase(pageNavigations_.begin());
    pageNavigations_.push_back(PageKey(url));
}

bool BrowserPage::TakePageNavigation(const QUrl& url) {
    // Only the first match is taken: a URL announced twice matches two navigations.
    const auto found = std::find(pageNavigations_.begin(), pageNavigations_.end(), PageKey(url));
    if (found == pageNavigations_.end()) return false;
    pageNavigations_.erase(found);
    return true;
}

bool BrowserPage::TakeProgramNavigation(const QUrl& url) {
    const QUrl key = url.adjusted(QUrl::RemoveFragment);
    for (auto it = programNavigations_.begin(); it != programNavigations_.end(); ++it) {
        if (*it == key) {
            programNavigations_.erase(it);
            return true;
        }
    }
    return false;
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    NavigationSource source;
    source.type = FromEngine(type);
    source.mainFrame = isMainFrame;
    source.readerInput = readerInput_;
    // A page request is checked first; the program's list is searched only when that fails, so one
    // navigation uses up at most one announcement.
    source.pageRequest = TakePageNavigation(url);
    source.programRequest = !source.pageRequest && TakeProgramNavigation(url);
    // Navigation types that use reader input clear the flag whatever the answer, so a later
    // navigation from the page's own script does not count as the reader's.
    if (UsesReaderInput(source.type)) readerInput_ = false;

    const NavigationAnswer answer =
        BeforeNavigate ? BeforeNavigate(url, source) : NavigationAnswer::Accept;
    if (answer == NavigationAnswer::Accept) {
        // A new main page: its dialogs count from the first again.
        if (isMainFrame) dialogs_.MainPageNavigates();
        return true;
    }
    if (answer == NavigationAnswer::ShowInFrame && !isMainFrame) {
        // The frame's request is turned into the program's page when the engine makes it.
        profile_.HeldPages().Hold(url);
        return true;
    }
    // ShowInFrame for the main frame falls through to here and is refused like Refuse.
    if (isMainFrame) emit NavigationRefused();
    return false;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType type) {
    return NewWindow ? NewWindow(type) : nullptr;
}

std::optional<PageDialogAnswer> BrowserPage::RunDialog(PageDialogRequest request) {
    switch (dialogs_.Next()) {
    case PageDialogs::Step::Dismiss:
        return std::nullopt;
    case PageDialogs::Step::ShowOfferingEnd:
        request.endOffer = Folioweaver::tr("Do not let this page show more dialogs");
        break;
    case PageDialogs::Step::Show:
        break;
    }
    // The page waits for the answer inside the engine's call: the window deletes none of
    // its browsers meanwhile (a close ends this dialog, EndDialogs, and waits for it).
    ++dialogsUp_;
    const PageDialogAnswer answer = [&] {
        // The wait lasts only while the prompt is up and ends before the count goes down.
        const NestedWait waiting;
        return CurrentPrompts().PageDialog(ViewOf(this), request);
    }();
    --dialogsUp_;
    // The reader's choice to end this page's dialogs takes effect from the next one.
    if (answer.endForPage) dialogs_.EndForThisPage();
    emit DialogEnded();
    return answer;
}

void BrowserPage::EndDialogs() {
    // Later dialogs are dismissed first, then a dialog already waiting is closed.
    dialogs_.DismissAll();
    if (DialogUp()) CurrentPrompts().EndPageDialogs(ViewOf(this));
}

void BrowserPage::javaScriptAlert(const QUrl&, const QString& msg) {
    // An alert's answer is not used.
    RunDialog({PageDialogRequest::Kind::Alert, msg, {}, {}});
}

bool BrowserPage::javaScriptConfirm(const QUrl&, const QString& msg) {
    const auto answer = RunDialog({PageDialogRequest::Kind::Confirm, msg, {}, {}});
    // A dismissed dialog returns nothing, which counts as cancelled.
    return answer && answer->accepted;
}

bool BrowserPage::javaScriptPrompt(const QUrl&, const QString& msg, const QString& defaultValue,
                                   QString* result) {
    const auto answer = RunDialog({PageDialogRequest::Kind::Prompt, msg, defaultValue, {}});
    // A dismissed or cancelled prompt leaves `result` as it was.
    if (!answer || !answer->accepted) return false;
    if (result) *result = answer->value;
    return true;
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                           const QString&) {
    // A page's console output is not the reader's business.
}

NavigationAnswer StayWithBookPages(const QUrl& url, const NavigationSource&) {
    // The URL is classified with an empty context.
    const NavigationDecision decision =
        ClassifyNavigation(DesignUrl(url.toString().toStdString()), {});
    return decision.kind == NavigationKind::Proceed ? NavigationAnswer::Accept
                                                    : NavigationAnswer::Refuse;
}

} // namespace fw::shell
