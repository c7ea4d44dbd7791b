// Start-up of the main window: the mode test on the running file, the early look at the
// options record (a kiosk window is borderless before it is first shown), the first show,
// and the presentation of an eBook with its catalog loaded in a fixed order.
#include "shell/TForm1.h"

#include "content/ContentServer.h"
#include "core/EBookFile.h"
#include "core/PathOps.h"
#include "core/RegistryKeys.h"
#include "shell/ShellState.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browser/NewWindowCatcher.h"
#include "shell/navigation/NavigationRules.h"
#include "shell/platform/Prompts.h"
#include "shell/platform/SteadyTicks.h"
#include "shell/window/SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <utility>

namespace fw::shell {

namespace {

// Processes events for up to `ms` milliseconds, or until `done` holds.
void PumpFor(qint64 ms, const std::function<bool()>& done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(int(std::min<qint64>(20, ms - elapsed.elapsed())), &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}

void ReportError(QWidget* window, const std::exception& error) {
    CurrentPrompts().Error(window, QString::fromUtf8(error.what()));
}

} // namespace

void TForm1::FormCreate() {
    // A new window starts from a clean process state.
    ShellState() = TShellState{};
    noScrollBars_ = false;
    content::TheContentServer().ServeFromDisk();
    content::TheContentServer().SetCurrentDocument({});

    std::string folder = RunningFolder();
    if (!folder.empty()) QDir::setCurrent(QString::fromStdString(folder));
    ShellState().ShortDateFormat =
        ChooseShortDateFormat(QLocale().dateFormat(QLocale::ShortFormat).toStdString());
    fixedSize_ = false;
    qApp->installEventFilter(this); // the keyboard routine
    profile_ = std::make_unique<ContentProfile>(content::TheContentServer());
    CreateBrowser();
    placebo_ = new NewWindowCatcher(*profile_, this);
    // The special links whose commands exist; the others are recognised and do nothing
    // until their feature puts its command in.
    SetSpecialCommand("#FWEXIT", [this] { ExitCommand(); });
    SetSpecialCommand("#FWBACK", [this] { mBackClick(); });
    SetSpecialCommand("#FWFORWARD", [this] { mForwardClick(); });
    // Logging off or shutting down ends the process at once; nothing is recorded.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        delete WebBrowser1;
        WebBrowser1 = nullptr;
        delete placebo_;
        placebo_ = nullptr;
        exiting_ = true;
        QCoreApplication::exit(0);
    });
    CheckForEBook(runningFile_);
    if (ShellState().PresentationMode) LoadEarlyOptions();
}

std::shared_ptr<const ReadOnlyFile> TForm1::EBookFileFor(const std::string& path) {
    if (path == runningFile_) {
        if (!runningEBook_) runningEBook_ = ReadOnlyFile::Open(path);
        return runningEBook_;
    }
    if (!otherEBook_ || otherEBook_->Path() != path) otherEBook_ = ReadOnlyFile::Open(path);
    return otherEBook_;
}

void TForm1::CheckForEBook(const std::string& path) {
    TShellState& state = ShellState();
    std::shared_ptr<const ReadOnlyFile> file;
    try {
        file = EBookFileFor(path);
    } catch (const FormatError&) {
        // A file that cannot be opened is no eBook.
    }
    state.PresentationMode = file && fw::CheckForEBook(*file);
    if (state.PresentationMode) {
        state.EBookPath = path;
        state.EBookFile = std::move(file);
    } else {
        state.EBookPath.clear();
        state.EBookFile.reset();
        texture_ = true;
        ApplyTexture();
    }
}

void TForm1::FailStart(const std::exception* error) {
    if (error && !openFailed_) ReportError(this, *error);
    openFailed_ = true;
    if (isVisible()) {
        shown_ = true; // nothing is left to wait for at close
        hide();
    }
    emit StartFailed();
}

void TForm1::LoadEarlyOptions() {
    try {
        earlyContents_ = LoadEBook(ShellState().EBookFile);
        ShellState().Tail.SplashMilliseconds = earlyContents_->Tail.SplashMilliseconds;
        ShellState().Options = std::make_unique<TCompilerOptions>(earlyContents_->Options);
    } catch (const std::exception& error) {
        // The eBook cannot be opened at all: no window is shown for it.
        earlyContents_.reset();
        FailStart(&error);
        return;
    }
    if (ShellState().Options->Kiosk) {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        QScreen* screen = QApplication::primaryScreen();
        if (screen) setGeometry(screen->geometry());
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (formShowStarted_) return;
    formShowStarted_ = true;
    // The first show is finished by the event loop, so that loading pages may pump it.
    QTimer::singleShot(0, this, &TForm1::FormShow);
}

void TForm1::FormShow() {
    if (openFailed_) {
        FailStart(nullptr); // told already
        return;
    }
    CheckForEBook(runningFile_);
    if (ShellState().PresentationMode) {
        try {
            OpenEBook(runningFile_);
        } catch (const std::exception& error) {
            QApplication::restoreOverrideCursor();
            FailStart(&error);
            return;
        }
    }
    SetToolbarCaptions(captions_, false);
    if (WebBrowser1) WebBrowser1->setFocus();
    if (!ShellState().PresentationMode && !firstShowDone_) {
        firstShowDone_ = true;
        RestoreInterface();
        std::string last;
        UseSettings(true, [&] {
            last = registry_.ReadString(std::string(kCompileOptionsKey) + "OpenFile", "Name");
        });
        if (!last.empty()) {
            SetCurrentDocument(last);
            WebBrowser1->NavigatePage(last);
        }
    }
    if (QAction* back = MenuItem(QStringLiteral("mBack")))
        back->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
    if (QAction* forward = MenuItem(QStringLiteral("mForward")))
        forward->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
    if (QAction* find = MenuItem(QStringLiteral("mFind")))
        find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    shown_ = true;
    emit FormShown();
}

void TForm1::OpenEBook(const std::string& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadCatalog(path);
    StatusPanel2->clear();
    HideAuthoringMenus();
    SetToolbarCaptions(captions_, false);

    const TShellState& state = ShellState();
    std::string document = state.Tail.SourceRoot + "/" + state.Tail.HomePage;
    if (!arguments_.isEmpty() && !arguments_.first().isEmpty())
        document = CommandLineDocument(arguments_.first().toStdString());
    SetCurrentDocument(document);

    initialNavigation_ = true;
    WebBrowser1->NavigatePage(document);
    QApplication::restoreOverrideCursor();
    WebBrowser1->WaitUntilIdle();
    initialNavigation_ = false;

    if (splash_) {
        qint64 wait = state.Tail.SplashMilliseconds;
        PumpFor(wait - (SteadyTicks() - splashStartTick_) + 1,
                [this] { return !splash_ || !splash_->isVisible(); });
        HideSplash();
    }
    currentKey_ = RegistryKey();
    UseSettings(true, [&] {
        if (registry_.KeyExists(InterfaceKey()))
            currentKey_ = RegistryKey(registry_, InterfaceKey());
    });
}

void TForm1::LoadCatalog(const std::string& path) {
    TShellState& state = ShellState();
    // The running file was read at creation already; another eBook is read now, through
    // the file opened for it.
    std::optional<EBookContents> early = std::exchange(earlyContents_, std::nullopt);
    std::shared_ptr<const ReadOnlyFile> file = EBookFileFor(path);
    EBookContents contents = early && path == runningFile_ ? std::move(*early) : LoadEBook(file);
    state.EBookPath = path;
    state.EBookFile = std::move(file);
    state.Catalog = std::make_shared<fw::Catalog>(std::move(contents.Catalog));
    if (dumpFileList_) DumpFileList();
    state.Tail = contents.Tail;
    if (!state.Tail.SplashFile.empty()) ShowSplash();
    // The interface translation is applied here once translations are read.
    state.Options = std::make_unique<TCompilerOptions>(contents.Options);
    if (!state.Tail.LogoFile.empty()) LoadLogo();
    state.EBookId = contents.EBookId;
    state.Keys = BuildEBookKeys(state.EBookId);

    if (state.Options->Kiosk && splash_) {
        PumpFor(state.Tail.SplashMilliseconds - (SteadyTicks() - splashStartTick_) + 1,
                [this] { return !splash_ || !splash_->isVisible(); });
        HideSplash();
    }
    ApplyOptions();
}

void TForm1::DumpFileList() const {
    QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QFile list(QDir(home).filePath(QStringLiteral("Folioweaver File List.txt")));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    for (const auto& entry : *ShellState().Catalog) {
        list.write(entry.Name.data(), qint64(entry.Name.size()));
        list.write("\n");
    }
}

void TForm1::InspectEBook() {
    QString chosen = CurrentPrompts().OpenFileName(this, QStringLiteral("打开 eBook"),
                                                   QStringLiteral("eBook (*)"), QString());
    if (chosen.isEmpty()) return;
    std::string path = chosen.toStdString();
    std::shared_ptr<const ReadOnlyFile> file;
    try {
        file = EBookFileFor(path);
    } catch (const FormatError&) {
        return; // no eBook
    }
    if (!fw::CheckForEBook(*file)) return;
    const bool wasPresenting = ShellState().PresentationMode;
    ShellState().PresentationMode = true;
    dumpFileList_ = true;
    try {
        OpenEBook(path);
    } catch (const std::exception& error) {
        // A damaged eBook is told, and this window stays as it was.
        QApplication::restoreOverrideCursor();
        ShellState().PresentationMode = wasPresenting;
        dumpFileList_ = false;
        ReportError(this, error);
    }
}

} // namespace fw::shell
