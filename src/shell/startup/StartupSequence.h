#pragma once
// The start of a window, in a fixed order. When the window is made (Create): the running
// program's folder becomes the current folder, the browser view is made, the running file's
// trailer decides the mode, and an eBook's catalog is read as far as its options record (so
// that a kiosk window is borderless before it is first shown). When the window is first
// shown (WindowShown, finished by the event loop): an eBook is opened (OpenEBook: its
// catalog loaded with the splash, logo and options applied on the way, the saved interface
// state restored, the home page or the document named on the command line shown, the splash
// taken down); the authoring window restores its interface state and opens the page named
// on the command line, or else the page open at its last close.
//
// An eBook that cannot be read is told once; the window is not shown for it and
// StartFailed is emitted.

#include <QObject>

#include <exception>
#include <functional>
#include <string>
#include <utility>

class QImage;
class QMainWindow;

namespace fw::shell {

class Actions;
class BrowserHost;
class BrowserView;
class CoolBar;
class PresentedBook;
class SettingsStore;
class WindowServer;
class SplashWindow;
class StatusBarPart;
class WindowShape;

class StartupSequence : public QObject {
    Q_OBJECT
public:
    StartupSequence(QMainWindow* window, PresentedBook& book, SettingsStore& settings,
                    WindowServer& server, BrowserHost& host, Actions& actions, CoolBar& coolBar,
                    StatusBarPart& statusBar, WindowShape& shape);
    ~StartupSequence() override;

    // The start while the window is made.
    void Create();
    // The window has been shown; the first time, the rest of the start follows.
    void WindowShown();
    // The first show has completed.
    bool Shown() const { return shown_; }
    // The eBook of the running file cannot be read at all.
    bool OpenFailed() const { return openFailed_; }

    // Another eBook, chosen with the open dialog, is presented in this window (a file that
    // is no eBook is told and changes nothing). The inspection command (`listFiles`) also
    // lists the catalog's names in "Folioweaver File List.txt" in the home folder.
    void InspectEBook(bool listFiles);

    // The splash goes (now, when one is up).
    void HideSplash();

    // Where a presented eBook opens (the reader's place, ReadingPlaceKeeper::Reopen): asked
    // once its options have shaped the window, with whether the command line names the
    // first page; true when it opened the first page itself. Without one, or when it opens
    // none, the home page is shown.
    using Reopener = std::function<bool(BrowserView& view, bool pageNamed)>;
    void SetReopener(Reopener reopener) { reopener_ = std::move(reopener); }

signals:
    // The first show has completed.
    void FormShown();
    // The eBook could not be opened: the application should end with a failure status.
    void StartFailed();
    // An eBook's catalog is being loaded and its strings are read: the moment its
    // interface translation is applied (before its options, before the first page).
    void TranslationDue();

private:
    void FormShow();
    void CheckForEBook(const std::string& path);
    void LoadEarlyOptions();
    void OpenEBook(const std::string& path);
    void LoadCatalog(const std::string& path);
    void ApplyOptions();
    QImage StoredPicture(const std::string& name) const;
    void ShowSplash();
    void WaitForSplash();
    // The document argument of the command line: it names a page of the running eBook only.
    std::string StartArgument() const;
    void DumpFileList() const;
    void FailStart(const std::exception* error);

    QMainWindow* window_;
    PresentedBook& book_;
    SettingsStore& settings_;
    WindowServer& server_;
    BrowserHost& host_;
    Actions& actions_;
    CoolBar& coolBar_;
    StatusBarPart& statusBar_;
    WindowShape& shape_;
    Reopener reopener_;
    SplashWindow* splash_ = nullptr;
    long long splashStartTick_ = 0;
    bool formShowStarted_ = false;
    bool shown_ = false;
    bool openFailed_ = false;
    bool firstShowDone_ = false;
    bool dumpFileList_ = false;
};

} // namespace fw::shell
