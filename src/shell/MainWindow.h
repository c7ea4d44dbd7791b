#pragma once
// MainWindow: the window of both modes (TForm1 of the design), a frame. It makes the
// window's eBook session and its parts, wires them, and owns the close sequence; what the
// window does lives in the parts, each in the folder of its level (src/shell/LEVELS, lowest
// first; docs/ARCHITECTURE.md, "The shell", says what each folder holds).
//
// Authoring mode previews pages from disk; presentation mode shows the eBook appended to
// the running file, shaped by its options record. Controls and menu items are children of
// the window and carry their design names (findChild finds "bPrint", "mPrint" ...).

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <string>

namespace fw::shell {

class Actions;
class AuthoringPart;
class BrowserCommands;
class BrowserHost;
class CoolBar;
class ExplorerBar;
class InterfaceTranslation;
class FindBar;
class FontSizes;
class FormSubmissions;
class KeyboardPolicy;
class MenuStates;
class NavigationController;
class ReaderHelp;
class PageContextMenu;
class PresentedBook;
class PrintCommands;
class ReceiptPage;
class ReadingPlaceKeeper;
class SessionCommands;
class SettingsStore;
class SourceViewer;
class StartupSequence;
class StatusBarPart;
class WindowServer;
class WindowShape;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `runningFile` is the executable the window belongs to (its trailer decides the mode);
    // `arguments` are the command-line arguments after the program name.
    MainWindow(std::string runningFile, QStringList arguments, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The first show has completed.
    bool Shown() const;
    // The eBook of the running file cannot be read at all: the reader has been told once,
    // and the window is not shown (it hides if it was, and StartFailed is emitted).
    bool OpenFailed() const;

    // "#FWEXIT": the window closes whatever the mode (kiosk included) and the application
    // should end.
    void ExitCommand();
    // The desktop session ends, or the process is told to stop (SIGTERM): what the reader
    // did is kept, the browsers go and the application ends at once.
    void EndSession();

    // The parts, for the program's start and for tests.
    PresentedBook& Book() { return *book_; }
    StartupSequence& Startup() { return *startup_; }
    WindowShape& Shape() { return *shape_; }
    NavigationController& Navigation() { return *navigation_; }
    AuthoringPart& Authoring() { return *authoring_; }
    PrintCommands& Printing() { return *printCommands_; }
    FontSizes& Fonts() { return *fontSizes_; }
    SourceViewer& Source() { return *sourceViewer_; }
    PageContextMenu& ContextMenu() { return *contextMenu_; }
    ReadingPlaceKeeper& ReadingPlace() { return *readingPlace_; }
    // The hidden page that form actions print their receipts on.
    ReceiptPage& Receipts() { return *receipts_; }
    // The form submissions of the eBook's pages.
    FormSubmissions& Forms() { return *forms_; }

signals:
    // The first show has completed.
    void FormShown();
    // The main browser finished loading a page (`ok` false: the load failed).
    void PageLoaded(bool ok);
    // The exit link ended the eBook: the application should end.
    void ApplicationEnd();
    // The eBook could not be opened: the application should end with a failure status.
    void StartFailed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's steps, in this order: the frame's widgets (menu bar, client area,
    // cool bar, the row of explorer bar and host panel, find bar, status bar), the parts,
    // then the frame's own connections.
    void BuildFrame();
    void MakeParts();
    void Wire();
    void FormClose();
    void TellSettingsFailure(bool reading, const std::string& message);

    // Declared in the order they are made; the browsers go first when the window goes.
    std::unique_ptr<PresentedBook> book_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<WindowServer> server_;
    std::unique_ptr<Actions> actions_;
    CoolBar* coolBar_ = nullptr;
    BrowserHost* host_ = nullptr;
    ExplorerBar* explorer_ = nullptr;
    StatusBarPart* statusBar_ = nullptr;
    std::unique_ptr<KeyboardPolicy> keyboard_;
    std::unique_ptr<WindowShape> shape_;
    std::unique_ptr<NavigationController> navigation_;
    std::unique_ptr<BrowserCommands> browserCommands_;
    std::unique_ptr<StartupSequence> startup_;
    ReadingPlaceKeeper* readingPlace_ = nullptr; // a child of the window
    std::unique_ptr<SessionCommands> sessionCommands_;
    std::unique_ptr<AuthoringPart> authoring_;
    std::unique_ptr<ReaderHelp> readerHelp_;
    std::unique_ptr<InterfaceTranslation> translation_;
    std::unique_ptr<PrintCommands> printCommands_;
    std::unique_ptr<ReceiptPage> receipts_;
    std::unique_ptr<FormSubmissions> forms_;
    std::unique_ptr<FontSizes> fontSizes_;
    std::unique_ptr<SourceViewer> sourceViewer_;
    std::unique_ptr<PageContextMenu> contextMenu_;
    std::unique_ptr<MenuStates> menuStates_;
    bool exiting_ = false;         // the exit link or the end of the desktop session closes it
    bool closeAfterWaits_ = false; // a close waits for the waits of the window's thread
};

} // namespace fw::shell
