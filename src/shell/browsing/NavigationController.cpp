#include "shell/browsing/NavigationController.h"

#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "core/ExternalOpen.h"
#include "core/PathOps.h"
#include "reader/Locations.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browsing/NamedPage.h"
#include "shell/language/ErrorText.h"
#include "shell/language/ShellText.h"
#include "shell/model/BookNavigation.h"
#include "shell/model/NavigationRules.h"
#include "shell/model/PresentedBook.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/Prompts.h"
#include "shell/window/CoolBar.h"
#include "shell/window/StatusBarPart.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineScript>

#include <algorithm>

namespace fw::shell {

NavigationController::NavigationController(QWidget* window, const PresentedBook& book,
                                           const content::ContentServer& server, BrowserHost& host,
                                           Actions& actions, CoolBar& coolBar,
                                           StatusBarPart& statusBar)
    : window_(window), book_(book), server_(server), host_(host), actions_(actions),
      coolBar_(coolBar), statusBar_(statusBar) {
    connect(&host_, &BrowserHost::ViewCreated, this, &NavigationController::Attach);
    connect(&coolBar_, &CoolBar::PageChosen, this, &NavigationController::PageChosen);
}

void NavigationController::Attach(BrowserView* view) {
    BrowserPage* page = view->Page();
    page->BeforeNavigate = [this](const QUrl& url, const NavigationSource& source) {
        return BeforeNavigate(url, source);
    };
    page->NewWindow = [this](QWebEnginePage::WebWindowType) { return NewWindow(); };
    connect(page, &QWebEnginePage::titleChanged, this, &NavigationController::TitleChange);
    connect(page, &QWebEnginePage::linkHovered, this, &NavigationController::StatusTextChange);
    // A link's name stays only while the mouse is over it in the page shown.
    connect(page, &QWebEnginePage::loadStarted, this, [this] { statusBar_.ClearLinkText(); });
    view->installEventFilter(this);
    connect(page, &QWebEnginePage::urlChanged, this, &NavigationController::OnUrlChanged);
    connect(page, &QWebEnginePage::loadProgress, this,
            [this](int progress) { statusBar_.ShowProgress(progress, 100); });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        statusBar_.ShowProgress(-1, 100);
        // A page that has loaded and still has no title of its own is recorded now, by
        // its file's name.
        if (ok && IsContentOrScriptUrl(page->title().toStdString())) RecordVisit(page->title());
        // The document window takes the focus, as a page that has arrived should.
        page->runJavaScript(QStringLiteral("window.focus();"), QWebEngineScript::ApplicationWorld);
        emit PageLoaded(ok);
    });
    connect(view, &BrowserView::SpecialLinkClicked, this,
            &NavigationController::OnSpecialLinkClicked);
}

NavigationAnswer NavigationController::BeforeNavigate(const QUrl& url,
                                                      const NavigationSource& source) {
    std::string text = DesignUrl(url.toString().toStdString());
    NavigationDecision decision = ClassifyNavigation(text, NavigationContextOf(book_));
    if (LeavesWindow(decision.kind)) {
        switch (DecideLeaving(source, text)) {
        case LeavingDecision::HandOff:
            break;
        case LeavingDecision::Cancel:
            return NavigationAnswer::Refuse;
        case LeavingDecision::ShowInFrame:
            return NavigationAnswer::ShowInFrame;
        }
    }
    switch (decision.kind) {
    case NavigationKind::Proceed:
        return NavigationAnswer::Accept;
    case NavigationKind::OutsideUrl:
        CurrentDesktop().OpenUrl(url);
        break;
    case NavigationKind::SuppressedError:
        break;
    case NavigationKind::SpecialLink:
        PostSpecialCommand(decision.special);
        break;
    case NavigationKind::OutsideDocument:
        OpenOutsideDocument(decision.normalised);
        break;
    case NavigationKind::ProgramLink:
        StartProgramLink(text);
        break;
    }
    return NavigationAnswer::Refuse;
}

void NavigationController::OpenOutsideDocument(const std::string& normalisedUrl) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        auto target = PlanExternalOpen(
            normalisedUrl, [this](std::string_view name) { return book_.Catalog().Contains(name); },
            book_.Program().Folder(), server_.Reader());
        if (target)
            CurrentDesktop().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(target->file)));
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        CurrentPrompts().Error(window_, ErrorText(error));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void NavigationController::StartProgramLink(const std::string& url) {
    auto link = content::ResolveProgramLink(url, book_.Program().Folder());
    if (!link) {
        CurrentPrompts().Message(
            window_, Folioweaver::tr("This link names a program the eBook may not start: one "
                                     "outside the eBook's folder, a hidden file, or one beside "
                                     "an eBook in a home folder. It was not started.\n\n%1")
                         .arg(QString::fromStdString(url.substr(kContentScheme.size()))));
        return;
    }
    CurrentDesktop().StartProgram(QString::fromStdString(link->program),
                                  QProcess::splitCommand(QString::fromStdString(link->parameters)),
                                  QString::fromStdString(link->folder));
}

QWebEnginePage* NavigationController::NewWindow() {
    if (book_.PresentationMode()) return host_.NewWindowPage(NavigationContextOf(book_));
    // Not from inside the engine's call: the message box runs its own event loop.
    QTimer::singleShot(0, this, [this] {
        CurrentPrompts().Message(window_,
                                 Folioweaver::tr("不能创建在新的窗口 (将工作在最终完成的文件中)"));
    });
    return nullptr;
}

void NavigationController::TitleChange(const QString& title) {
    // While a page loads the engine gives its URL as the title; a page's own title
    // follows if it has one. So the URL names the window at once but is no visit yet: a
    // page without a title of its own is recorded when it has loaded.
    window_->setWindowTitle(NameOf(title));
    if (!IsContentOrScriptUrl(title.toStdString())) RecordVisit(title);
    coolBar_.ShowNewestPage();
}

QString NavigationController::NameOf(const QString& title) const {
    // A page without a title of its own (a text file, a picture) goes by its file's name
    // below the source folder, never by its internal URL.
    BrowserView* view = host_.View();
    const QString url = view ? view->LocationURL() : QString();
    return QString::fromStdString(
        reader::PageName(title.toStdString(), url.toStdString(), book_.Tail().SourceRoot));
}

void NavigationController::RecordVisit(const QString& title) {
    BrowserView* view = host_.View();
    if (!view) return;
    // The program's page about a file it cannot show is no page to go back to.
    if (host_.Profile().ErrorPages().Shows(view->page()->url())) return;
    const QString name = NameOf(title);
    const QString url = view->LocationURL();
    if (!name.isEmpty() && !IsContentOrScriptUrl(name.toStdString()) &&
        coolBar_.RecordPage(name, url))
        emit PageRecorded(name, url);
    coolBar_.ShowNewestPage();
}

void NavigationController::PageChosen(const QString& url) {
    // The box keeps the URLs of the pages shown, which a page's script may have changed: an
    // entry opens only as a plain page of the window.
    BrowserView* view = host_.View();
    if (view && url != view->LocationURL())
        ShowNamedPage(*view, book_, StripScheme(url.toStdString()));
}

void NavigationController::StatusTextChange(const QString& url) {
    if (url.isEmpty()) {
        statusBar_.ClearLinkText();
        return;
    }
    statusBar_.SetLinkText(QString::fromStdString(StatusTextFor(
        DesignUrl(url.toStdString()), book_.PresentationMode(), book_.Tail().SourceRoot)));
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    // The mouse has left the page: no link is under it any more, whether or not the engine
    // says so.
    if (event->type() == QEvent::Leave && watched == host_.View()) statusBar_.ClearLinkText();
    return QObject::eventFilter(watched, event);
}

void NavigationController::OnSpecialLinkClicked(const QString& url) {
    std::string_view name = FindSpecialLink(url.toStdString());
    if (!name.empty()) PostSpecialCommand(std::string(name));
}

void NavigationController::OnUrlChanged(const QUrl& url) {
    // A special link that reached the engine anyway (set by a script): the entry it left
    // in the history is undone and the command runs.
    std::string_view name = FindSpecialLink(url.toString().toStdString());
    BrowserView* view = host_.View();
    if (name.empty() || !view) return;
    std::string command(name);
    if (view->history()->canGoBack()) view->back();
    PostSpecialCommand(command);
}

// Every special link names a command of the table.
static_assert(std::ranges::all_of(kSpecialLinks, [](const SpecialLink& link) {
    return CommandName::Find(link.command).has_value();
}));

void NavigationController::PostSpecialCommand(const std::string& name) {
    pendingCommand_ = name;
    QTimer::singleShot(0, this, &NavigationController::RunPendingCommand);
}

void NavigationController::RunPendingCommand() {
    if (BrowserView* view = host_.View()) view->WaitUntilIdle();
    const std::string name = std::exchange(pendingCommand_, std::string());
    if (const std::optional<CommandName> command = CommandName::Find(SpecialLinkCommand(name)))
        actions_.Trigger(*command);
}

} // namespace fw::shell
