#include "shell/startup/StartupSequence.h"

#include "content/StartPage.h"
#include "core/RegistryKeys.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browsing/NamedPage.h"
#include "shell/language/ErrorText.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/model/WindowServer.h"
#include "shell/platform/EventWait.h"
#include "shell/platform/FileChoosers.h"
#include "shell/platform/Prompts.h"
#include "shell/platform/SteadyTicks.h"
#include "shell/window/CoolBar.h"
#include "shell/window/ShellImages.h"
#include "shell/window/SplashWindow.h"
#include "shell/window/StatusBarPart.h"
#include "shell/window/WindowShape.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace fw::shell {

namespace {

// What the reader is told of an eBook that cannot be opened.
QString OpenErrorText(const std::exception& error) {
    const QString what = ErrorText(error);
    if (!dynamic_cast<const EBrokenSignature*>(&error)) return what;
    return Folioweaver::tr("This eBook is not opened: it was changed after it was signed, or its "
                           "signature is damaged, so what it holds may not be what its signer "
                           "made.\n%1")
        .arg(what);
}

} // namespace

StartupSequence::StartupSequence(QMainWindow* window, PresentedBook& book, SettingsStore& settings,
                                 WindowServer& server, BrowserHost& host, Actions& actions,
                                 CoolBar& coolBar, StatusBarPart& statusBar, WindowShape& shape)
    : window_(window), book_(book), settings_(settings), server_(server), host_(host),
      actions_(actions), coolBar_(coolBar), statusBar_(statusBar), shape_(shape) {}

StartupSequence::~StartupSequence() {
    HideSplash();
}

void StartupSequence::Create() {
    const std::string folder = book_.Program().Folder();
    if (!folder.empty()) QDir::setCurrent(QString::fromStdString(folder));
    host_.CreateView(false);
    CheckForEBook(book_.Program().file);
    if (book_.PresentationMode()) LoadEarlyOptions();
}

void StartupSequence::CheckForEBook(const std::string& path) {
    // An authoring window starts with the cool bar's texture.
    if (!book_.DecideMode(path)) coolBar_.SetTexture(true);
}

void StartupSequence::LoadEarlyOptions() {
    try {
        book_.LoadEarlyOptions();
    } catch (const std::exception& error) {
        // The eBook cannot be opened at all: no window is shown for it.
        FailStart(&error);
        return;
    }
    if (book_.Options()->Kiosk) shape_.ShapeKioskWindow();
}

void StartupSequence::FailStart(const std::exception* error) {
    if (error && !openFailed_) CurrentPrompts().Error(window_, OpenErrorText(*error));
    openFailed_ = true;
    if (window_->isVisible()) {
        shown_ = true; // nothing is left to wait for at close
        window_->hide();
    }
    emit StartFailed();
}

void StartupSequence::WindowShown() {
    if (formShowStarted_) return;
    formShowStarted_ = true;
    // The first show is finished by the event loop, so that loading pages may pump it.
    QTimer::singleShot(0, this, &StartupSequence::FormShow);
}

void StartupSequence::FormShow() {
    if (openFailed_) {
        FailStart(nullptr); // told already
        return;
    }
    CheckForEBook(book_.Program().file);
    if (book_.PresentationMode()) {
        try {
            OpenEBook(book_.Program().file);
        } catch (const std::exception& error) {
            QApplication::restoreOverrideCursor();
            FailStart(&error);
            return;
        }
    }
    shape_.SetToolbarCaptions(coolBar_.Captions(), false);
    BrowserView* view = host_.View();
    if (view) view->setFocus();
    if (!book_.PresentationMode() && !firstShowDone_) {
        firstShowDone_ = true;
        shape_.RestoreInterface();
        // The page named on the command line, else the page open at the last close.
        std::string last = book_.Program().DocumentArgument();
        if (last.empty())
            settings_.Use(true, [&](Registry& registry) {
                last = registry.ReadString(std::string(kCompileOptionsKey) + "OpenFile", "Name");
            });
        if (!last.empty()) {
            book_.SetCurrentDocument(last);
            view->NavigatePage(last);
        }
    }
    shown_ = true;
    emit FormShown();
}

void StartupSequence::OpenEBook(const std::string& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadCatalog(path);
    statusBar_.ClearProductText();
    statusBar_.SetSigner(QString::fromStdString(book_.Signer()));
    shape_.RestoreInterface();
    shape_.SetToolbarCaptions(coolBar_.Captions(), false);

    // The window's main page is the eBook's home page (what Home returns to, and what
    // root-relative links are measured from), also when the command line names the page
    // to start at: a page of the eBook, named as the engine's URL (a second window opened
    // by a link), as the author's absolute path, or relative to the source folder, with a
    // query and fragment for the page's script.
    const EBookTail& tail = book_.Tail();
    const std::string home = tail.SourceRoot + "/" + tail.HomePage;
    book_.SetCurrentDocument(home);
    std::string first;
    if (const std::string argument = StartArgument(); !argument.empty()) {
        const content::StartPage start =
            content::ResolveStartPage(argument, tail.SourceRoot, [this](std::string_view name) {
                return book_.Catalog().Contains(name);
            });
        first = start.document.empty() ? std::string() : start.navigation;
    }

    // The page the command line names (the reader's, or the page a new window of another
    // copy opened at); else the page the reader left the eBook on; else the home page,
    // which the eBook names: each shown only as a plain page of the window. A program link
    // or a document for another program named there starts or opens nothing; the home page
    // is shown instead.
    BrowserView* view = host_.View();
    const bool reopened = reopener_ && reopener_(*view, !first.empty());
    if (first.empty() ? !reopened : !ShowNamedPage(*view, book_, first))
        ShowNamedPage(*view, book_, home);
    QApplication::restoreOverrideCursor();
    view->WaitUntilIdle();

    if (splash_) {
        WaitForSplash();
        HideSplash();
    }
}

void StartupSequence::LoadCatalog(const std::string& path) {
    book_.Present(path);
    if (dumpFileList_) DumpFileList();
    const EBookTail& tail = book_.Tail();
    if (!tail.SplashFile.empty()) ShowSplash();
    // The interface translation, between the catalog's strings and the options record.
    emit TranslationDue();
    if (!tail.LogoFile.empty()) coolBar_.LoadLogo(StoredPicture(tail.LogoFile));
    // A kiosk window takes the splash down before its first page is asked for.
    if (book_.Kiosk() && splash_) {
        WaitForSplash();
        HideSplash();
    }
    ApplyOptions();
}

void StartupSequence::ApplyOptions() {
    const OptionsRecord& o = *book_.Options();
    host_.ApplyOptions(o.NoScrollBars, !o.AllowContextMenu, o.Kiosk);
    actions_.ApplyPermissions();
    server_.ServeBook();
    shape_.ApplyOptions();
}

QImage StartupSequence::StoredPicture(const std::string& name) const {
    std::optional<std::vector<uint8_t>> bytes = book_.ReadStoredFile(name);
    return bytes ? DecodeStoredBitmap(*bytes) : QImage();
}

void StartupSequence::ShowSplash() {
    // A document named on the command line comes without the splash.
    if (!StartArgument().empty()) return;
    QImage picture = StoredPicture(book_.Tail().SplashFile);
    if (picture.isNull()) return;
    splash_ = new SplashWindow(picture);
    splash_->move(-splash_->width(), -splash_->height());
    splash_->show();
    splash_->repaint();
    QScreen* screen = splash_->screen() ? splash_->screen() : QApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    splash_->move((size.width() - splash_->width()) / 2, (size.height() - splash_->height()) / 2);
    QCoreApplication::processEvents();
    splashStartTick_ = SteadyTicks();
}

std::string StartupSequence::StartArgument() const {
    return book_.EBookPath() == book_.Program().file ? book_.Program().DocumentArgument()
                                                     : std::string();
}

void StartupSequence::WaitForSplash() {
    // At least the eBook's splash time since the splash appeared, unless it went before.
    const long long left = book_.Tail().SplashMilliseconds - (SteadyTicks() - splashStartTick_);
    WaitFor(left + 1, [this] { return !splash_ || !splash_->isVisible(); });
}

void StartupSequence::HideSplash() {
    if (!splash_) return;
    splash_->hide();
    splash_->deleteLater();
    splash_ = nullptr;
}

void StartupSequence::DumpFileList() const {
    QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QFile list(QDir(home).filePath(QStringLiteral("Folioweaver File List.txt")));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    for (const auto& entry : book_.Catalog()) {
        list.write(entry.Name.data(), qint64(entry.Name.size()));
        list.write("\n");
    }
}

void StartupSequence::InspectEBook(bool listFiles) {
    QString chosen = ChooseOpenFile(window_, Folioweaver::tr("打开 eBook"),
                                    Folioweaver::tr("eBook (*)"), QString());
    if (chosen.isEmpty()) return;
    const std::string path = chosen.toStdString();
    std::shared_ptr<const ReadOnlyFile> file;
    try {
        file = book_.OpenFile(path);
    } catch (const FormatError&) {
    }
    if (!file || !fw::CheckForEBook(*file)) {
        CurrentPrompts().Message(window_, Folioweaver::tr("%1 is not an eBook.").arg(chosen));
        return;
    }
    const bool wasPresenting = book_.PresentationMode();
    book_.SetPresentationMode(true);
    dumpFileList_ = listFiles;
    try {
        OpenEBook(path);
    } catch (const std::exception& error) {
        // A damaged eBook is told, and this window stays as it was.
        QApplication::restoreOverrideCursor();
        book_.SetPresentationMode(wasPresenting);
        dumpFileList_ = false;
        CurrentPrompts().Error(window_, OpenErrorText(error));
    }
}

} // namespace fw::shell
