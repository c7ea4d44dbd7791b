// Navigation control: every navigation of the main browser is sorted (outside URLs to the
// desktop, special links to the shell's commands, stored files the browser cannot show to
// their program, program links to programs beside the eBook); new windows become a second
// copy of the program; the title, the status text and the page history box follow the
// browser; and the keyboard routine keeps the eBook's permissions.
//
// Only the reader's own navigations take anything out of the window: a link clicked, a
// form submitted. A page's script, a redirect or refresh, or a frame loading by itself is
// cancelled instead; a frame then shows the program's page about the target.
#include "shell/TForm1.h"

#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "core/ExternalOpen.h"
#include "core/PathOps.h"
#include "shell/ShellState.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/NewWindowCatcher.h"
#include "shell/navigation/NavigationRules.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/Prompts.h"
#include "shell/window/ProgressPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineScript>

namespace fw::shell {

namespace {

bool IsCatalogName(std::string_view name) {
    return ShellState().Catalog->Contains(name);
}

} // namespace

void TForm1::ConnectBrowser() {
    BrowserPage* page = WebBrowser1->Page();
    page->BeforeNavigate = [this](const QUrl& url, const NavigationSource& source) {
        return BeforeNavigate(url, source);
    };
    page->NewWindow = [this](QWebEnginePage::WebWindowType) { return NewWindow(); };
    connect(page, &QWebEnginePage::titleChanged, this, &TForm1::TitleChange);
    connect(page, &QWebEnginePage::linkHovered, this, &TForm1::StatusTextChange);
    connect(page, &QWebEnginePage::urlChanged, this, &TForm1::OnUrlChanged);
    connect(page, &QWebEnginePage::loadProgress, this,
            [this](int progress) { ShowProgress(progress, 100); });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        ShowProgress(-1, 100);
        // The document window takes the focus, as a page that has arrived should.
        page->runJavaScript(QStringLiteral("window.focus();"), QWebEngineScript::ApplicationWorld);
        emit PageLoaded(ok);
    });
    connect(WebBrowser1, &BrowserView::SpecialLinkClicked, this, &TForm1::OnSpecialLinkClicked);
}

NavigationAnswer TForm1::BeforeNavigate(const QUrl& url, const NavigationSource& source) {
    std::string text = DesignUrl(url.toString().toStdString());
    NavigationContext context;
    context.needsExternalOpen = [](std::string_view link) {
        return NeedsExternalOpen(link, ShellState().PresentationMode, IsCatalogName);
    };
    NavigationDecision decision = ClassifyNavigation(text, context);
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

void TForm1::OpenOutsideDocument(const std::string& normalisedUrl) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        auto target = PlanExternalOpen(normalisedUrl, IsCatalogName, RunningFolder(),
                                       content::TheContentServer().Reader());
        if (target)
            CurrentDesktop().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(target->file)));
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        CurrentPrompts().Error(this, QString::fromUtf8(error.what()));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TForm1::StartProgramLink(const std::string& url) {
    auto link = content::ResolveProgramLink(url, RunningFolder());
    if (!link) {
        CurrentPrompts().Message(
            this, QStringLiteral("This link names a program outside the eBook's folder. "
                                 "It was not started.\n\n%1")
                      .arg(QString::fromStdString(url.substr(kContentScheme.size()))));
        return;
    }
    CurrentDesktop().StartProgram(QString::fromStdString(link->program),
                                  QProcess::splitCommand(QString::fromStdString(link->parameters)),
                                  QString::fromStdString(link->folder));
}

QWebEnginePage* TForm1::NewWindow() {
    if (ShellState().PresentationMode) return placebo_->NewPage();
    // Not from inside the engine's call: the message box runs its own event loop.
    QTimer::singleShot(0, this, [this] {
        CurrentPrompts().Message(this,
                                 QStringLiteral("不能创建在新的窗口 (将工作在最终完成的文件中)"));
    });
    return nullptr;
}

void TForm1::TitleChange(const QString& title) {
    setWindowTitle(title);
    bool isNew = PageHistory->count() == 0 || PageHistory->itemText(0) != title;
    if (isNew && !IsContentUrl(title.toStdString()) && WebBrowser1) {
        PageHistory->insertItem(0, title, WebBrowser1->LocationURL());
    }
    if (PageHistory->count() > 0) PageHistory->setCurrentIndex(0);
}

void TForm1::PageHistoryChoose(int index) {
    if (!WebBrowser1 || index < 0) return;
    QString url = PageHistory->itemData(index).toString();
    if (url != WebBrowser1->LocationURL())
        WebBrowser1->NavigatePage(StripScheme(url.toStdString()));
}

void TForm1::StatusTextChange(const QString& url) {
    StatusPanel0->setText(QString::fromStdString(
        StatusTextFor(DesignUrl(url.toStdString()), ShellState().PresentationMode)));
}

void TForm1::ShowProgress(int progress, int progressMax) {
    StatusPanel1->ShowProgress(progress, progressMax);
}

void TForm1::OnSpecialLinkClicked(const QString& url) {
    std::string_view name = FindSpecialLink(url.toStdString());
    if (!name.empty()) PostSpecialCommand(std::string(name));
}

void TForm1::OnUrlChanged(const QUrl& url) {
    // A special link that reached the engine anyway (set by a script): the entry it left
    // in the history is undone and the command runs.
    std::string_view name = FindSpecialLink(url.toString().toStdString());
    if (name.empty() || !WebBrowser1) return;
    std::string command(name);
    if (WebBrowser1->history()->canGoBack()) WebBrowser1->back();
    PostSpecialCommand(command);
}

void TForm1::SetSpecialCommand(const std::string& name, std::function<void()> command) {
    specialCommands_[name] = std::move(command);
}

void TForm1::PostSpecialCommand(const std::string& name) {
    pendingCommand_ = name;
    QTimer::singleShot(0, this, &TForm1::RunPendingCommand);
}

void TForm1::RunPendingCommand() {
    if (WebBrowser1) WebBrowser1->WaitUntilIdle();
    std::string name = std::move(pendingCommand_);
    pendingCommand_.clear();
    auto command = specialCommands_.find(name);
    if (command != specialCommands_.end() && command->second) command->second();
}

bool TForm1::BrowserHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    return WebBrowser1 && focus && (focus == WebBrowser1 || WebBrowser1->isAncestorOf(focus));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Key events travel up the widget tree; they are looked at once, where they start.
        if (watched == QApplication::focusWidget() &&
            KeyboardRoutine(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::KeyboardRoutine(QKeyEvent* event) {
    if (!WebBrowser1 || closing_ || !BrowserHasFocus() || !isActiveWindow()) return false;
    int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
        key == Qt::Key_Down)
        return false;
    const TShellState& state = ShellState();
    if (!(event->modifiers() & Qt::ControlModifier) || !state.PresentationMode) return false;
    bool copy = state.Allowed(&TCompilerOptions::AllowCopy);
    bool print = state.Allowed(&TCompilerOptions::AllowPrint);
    if (event->type() == QEvent::KeyPress) {
        if ((key == Qt::Key_C || key == Qt::Key_Insert) && !copy) return true;
        if (key == Qt::Key_P && !print) return true;
        if (key == Qt::Key_N) return true;
        return false;
    }
    if (event->isAutoRepeat()) return false;
    switch (key) {
    case Qt::Key_F:
        // Find in the page comes with the viewing commands.
        return true;
    case Qt::Key_P:
        // Printing comes with the printing commands.
        return true;
    case Qt::Key_C:
        if (copy) mCopyClick();
        return true;
    case Qt::Key_F5:
        mRefreshClick();
        return true;
    default:
        return false;
    }
}

} // namespace fw::shell
