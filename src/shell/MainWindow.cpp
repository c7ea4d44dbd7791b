#include "shell/MainWindow.h"

#include "core/RegistryKeys.h"
#include "core/TempFiles.h"
#include "shell/actions/Actions.h"
#include "shell/authoring/AuthoringPart.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browsing/BrowserCommands.h"
#include "shell/browsing/DarkPagesCommand.h"
#include "shell/browsing/FontSizes.h"
#include "shell/browsing/KeyboardPolicy.h"
#include "shell/browsing/MenuStates.h"
#include "shell/browsing/NavigationController.h"
#include "shell/browsing/PageContextMenu.h"
#include "shell/dialogs/BrowserOptionsPart.h"
#include "shell/dialogs/FindBar.h"
#include "shell/dialogs/NetworkBar.h"
#include "shell/dialogs/ReaderHelp.h"
#include "shell/dialogs/SourceViewer.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/explorer/FavoritesPane.h"
#include "shell/explorer/HistoryPane.h"
#include "shell/explorer/IndexPane.h"
#include "shell/explorer/SearchPane.h"
#include "shell/forms/FormSubmissions.h"
#include "shell/forms/MailCommands.h"
#include "shell/language/AccessibleNames.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/model/WindowServer.h"
#include "shell/platform/EventWait.h"
#include "shell/platform/Prompts.h"
#include "shell/printing/PrintCommands.h"
#include "shell/printing/ReceiptPage.h"
#include "shell/startup/InterfaceTranslation.h"
#include "shell/startup/ReadingPlaceKeeper.h"
#include "shell/startup/SessionCommands.h"
#include "shell/startup/StartupSequence.h"
#include "shell/window/CoolBar.h"
#include "shell/window/KeptChooserFolder.h"
#include "shell/window/MainMenu.h"
#include "shell/window/ShellImages.h"
#include "shell/window/StatusBarPart.h"
#include "shell/window/WindowShape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSessionManager>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace fw::shell {

namespace {
std::vector<std::string> ToStrings(const QStringList& list) {
    std::vector<std::string> strings;
    for (const QString& s : list)
        strings.push_back(s.toStdString());
    return strings;
}
} // namespace

MainWindow::MainWindow(std::string runningFile, QStringList arguments, QWidget* parent)
    : QMainWindow(parent), book_(std::make_unique<PresentedBook>(
                               RunningProgram{std::move(runningFile), ToStrings(arguments)})),
      settings_(std::make_unique<SettingsStore>()),
      server_(std::make_unique<WindowServer>(*book_)) {
    // Every window and dialog gets its accessible names as it shows (one filter for all).
    WatchAccessibleNames();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Folioweaver"));
    setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon())));
    resize(800, 600);
    BuildFrame();
    MakeParts();
    Wire();
    startup_->Create();
}

void MainWindow::BuildFrame() {
    // The design: menu bar, cool bar over the browser's host panel, status bar.
    actions_ = std::make_unique<Actions>(this, *book_);
    setMenuBar(new MainMenu(*actions_, this));
    auto* clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(clientArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    coolBar_ = new CoolBar(*actions_, clientArea);
    // Below the cool bar, a row of the explorer bar and the host panel, with a splitter.
    auto* row = new QSplitter(Qt::Horizontal, clientArea);
    host_ = new BrowserHost(server_->Server(), row);
    row->addWidget(host_);
    explorer_ = new ExplorerBar(this, *book_, *actions_, *host_, *row);
    column->addWidget(coolBar_);
    column->addWidget(row, 1);
    auto* findBar = new FindBar(*host_, *actions_, clientArea);
    column->addWidget(findBar);
    // A search's hit opens with its phrase found in the page.
    connect(&explorer_->Search(), &SearchPane::HitOpened, findBar, &FindBar::ShowWhenLoaded);
    setCentralWidget(clientArea);
    statusBar_ = new StatusBarPart(this);
    setStatusBar(statusBar_);
}

void MainWindow::MakeParts() {
    // The keyboard policy comes before the browser view is made.
    keyboard_ = std::make_unique<KeyboardPolicy>(this, *book_, *host_, *actions_);
    shape_ =
        std::make_unique<WindowShape>(this, *book_, *settings_, *actions_, *coolBar_, *statusBar_);
    navigation_ = std::make_unique<NavigationController>(this, *book_, server_->Server(), *host_,
                                                         *actions_, *coolBar_, *statusBar_);
    browserCommands_ = std::make_unique<BrowserCommands>(*book_, *host_, *actions_);
    // The bar's history and favorites pages (children of the bar).
    new HistoryPane(*explorer_, *book_, *settings_, server_->Server(), *host_, *navigation_,
                    *statusBar_);
    new FavoritesPane(this, *explorer_, *book_, *settings_, server_->Server(), *actions_, *host_,
                      *statusBar_);
    startup_ = std::make_unique<StartupSequence>(this, *book_, *settings_, *server_, *host_,
                                                 *actions_, *coolBar_, *statusBar_, *shape_);
    // The reader's place in the eBook: kept as the reader goes, opened again at the start.
    readingPlace_ =
        new ReadingPlaceKeeper(this, *book_, *settings_, server_->Server(), *host_, *explorer_);
    startup_->SetReopener([this](BrowserView& view, bool pageNamed) {
        return readingPlace_->Reopen(view, pageNamed);
    });
    sessionCommands_ =
        std::make_unique<SessionCommands>(this, *book_, *settings_, *host_, *startup_, *actions_);
    connect(sessionCommands_.get(), &SessionCommands::EBookSettingsDeleted, readingPlace_,
            &ReadingPlaceKeeper::Forget);
    authoring_ = std::make_unique<AuthoringPart>(this, *book_, *settings_, server_->Server(),
                                                 *host_, *actions_);
    // The start has restored the last page (or the page named on the command line).
    connect(startup_.get(), &StartupSequence::FormShown, authoring_.get(),
            &AuthoringPart::PageMayHaveChanged);
    readerHelp_ = std::make_unique<ReaderHelp>(this, *book_, *host_, *actions_, *statusBar_);
    translation_ = std::make_unique<InterfaceTranslation>(this, *book_);
    connect(startup_.get(), &StartupSequence::TranslationDue, translation_.get(),
            &InterfaceTranslation::ApplyTranslation);
    // The catalog is read (before the permissions are applied): the keyword index follows.
    connect(startup_.get(), &StartupSequence::TranslationDue, &explorer_->Index(),
            &IndexPane::FollowBook);
    printCommands_ = std::make_unique<PrintCommands>(this, *book_, *settings_, *host_, *actions_);
    receipts_ = std::make_unique<ReceiptPage>(this, *book_, *settings_, *host_);
    forms_ = std::make_unique<FormSubmissions>(this, *book_, *settings_, server_->Server(), *host_,
                                               *receipts_);
    new MailCommands(this, *actions_, *coolBar_); // a child of the window
    // The question whether pages may reach the network (a child of the host panel).
    auto* network = new NetworkBar(*book_, *settings_, *host_, host_);
    new BrowserOptionsPart(this, *settings_, *host_, *actions_, *network); // a child of the window
    new DarkPagesCommand(this, *settings_, *host_, *actions_);             // a child of the window
    new KeptChooserFolder(this, *settings_);                               // a child of the window
    fontSizes_ = std::make_unique<FontSizes>(this, *host_, *actions_, *coolBar_, *shape_);
    sourceViewer_ =
        std::make_unique<SourceViewer>(this, *book_, server_->Server(), *host_, *actions_);
    contextMenu_ = std::make_unique<PageContextMenu>(this, *book_, *host_, *actions_);
    menuStates_ = std::make_unique<MenuStates>(this, *host_, *actions_);
}

void MainWindow::Wire() {
    actions_->Connect("ExitCommand", this, [this] { ExitCommand(); });
    settings_->OnFailure([this](bool reading, const std::string& message) {
        TellSettingsFailure(reading, message);
    });

    connect(navigation_.get(), &NavigationController::PageLoaded, this, &MainWindow::PageLoaded);
    connect(startup_.get(), &StartupSequence::FormShown, this, &MainWindow::FormShown);
    connect(startup_.get(), &StartupSequence::StartFailed, this, &MainWindow::StartFailed);
    // Logging off or shutting down ends the process at once; only the reader's place, kept
    // as the reader goes, is written.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { EndSession(); });
}

MainWindow::~MainWindow() {
    // The keeper watches the window and the explorer bar: it goes before they do.
    delete std::exchange(readingPlace_, nullptr);
    // A search still running stops before the session it reads goes.
    explorer_->StopSearch();
    // The browsers and their profile go while the session that serves them lives; then the
    // temporary copies of outside documents.
    keyboard_.reset();
    startup_.reset();
    delete host_;
    host_ = nullptr;
    DeleteTempFiles();
}

bool MainWindow::Shown() const {
    return startup_->Shown();
}

bool MainWindow::OpenFailed() const {
    return startup_->OpenFailed();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    startup_->WindowShown();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A window closes only after its first show has completed, and a kiosk eBook only
    // through its exit link.
    if (!startup_->Shown() || (book_->Kiosk() && !exiting_)) {
        event->ignore();
        return;
    }
    // Something waits on the window's thread (a page's dialog inside the engine's call, a
    // page a form action shows, a receipt printing, a print, a prompt): the code around it
    // holds the browsers and goes on with them when it ends. The window goes out of sight
    // now, what waits on its page ends (the page's dialogs, its load: BrowserView::Retire),
    // and the window closes once no wait runs.
    if (NestedWait::Running()) {
        hide();
        host_->RetireView();
        if (!closeAfterWaits_) {
            closeAfterWaits_ = true;
            NestedWait::AfterWaits(this, [this] {
                closeAfterWaits_ = false;
                close();
            });
        }
        event->ignore();
        return;
    }
    hide();
    keyboard_->Stop();
    FormClose();
    event->accept();
}

void MainWindow::FormClose() {
    WaitUntil([this] { return startup_->Shown(); });
    readingPlace_->Flush();
    explorer_->StopSearch();
    // The authoring window reopens this page at its next start.
    if (!book_->PresentationMode()) {
        settings_->Use(false, [this](Registry& registry) {
            registry.WriteString(std::string(kCompileOptionsKey) + "OpenFile", "Name",
                                 book_->CurrentDocument());
        });
    }
    host_->DestroyBrowsers();
    Qt::KeyboardModifiers keys = QApplication::queryKeyboardModifiers();
    if ((keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier))
        CurrentPrompts().Message(nullptr, QString::fromStdString(server_->CacheStatistics()));
}

void MainWindow::ExitCommand() {
    startup_->HideSplash();
    exiting_ = true;
    hide();
    emit ApplicationEnd();
}

void MainWindow::EndSession() {
    readingPlace_->Flush();
    // Browsers that a wait still holds are kept until the process ends.
    host_->DestroyBrowsers();
    exiting_ = true;
    QCoreApplication::exit(0);
}

void MainWindow::TellSettingsFailure(bool reading, const std::string& message) {
    const QString text = QString::fromStdString(message);
    if (reading)
        CurrentPrompts().Error(this, Folioweaver::tr("%1\n\nThe window opens without its saved "
                                                     "settings, and changes to them are not "
                                                     "saved.")
                                         .arg(text));
    else
        statusBar_->SetStatusText(Folioweaver::tr("Settings not saved: %1").arg(text));
}

} // namespace fw::shell
