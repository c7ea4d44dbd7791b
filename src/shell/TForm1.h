#pragma once
// TForm1: the main window of both modes, the browser shell. Authoring mode previews pages
// from disk; presentation mode shows the eBook appended to the running file, shaped by its
// options record.
//
// The work is spread over several files by concern: the design (controls and menus), the
// start-up, the options applied to the window, navigation control, the commands, and the
// close sequence.

#include "core/EBookFile.h"
#include "core/Registry.h"
#include "shell/navigation/NavigationRules.h"
#include "shell/window/WindowRules.h"

#include <QMainWindow>
#include <QStringList>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class QWebEnginePage;

namespace fw::shell {

class BrowserView;
enum class NavigationAnswer;
class SplashWindow;
class ContentProfile;
class NewWindowCatcher;
class ProgressPanel;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `runningFile` is the executable the window belongs to (its trailer decides the mode);
    // `arguments` are the command-line arguments after the program name. Runs FormCreate.
    TForm1(std::string runningFile, QStringList arguments, QWidget* parent = nullptr);
    ~TForm1() override; // FormDestroy

    // --- Design: the controls, by their design names -----------------------------------
    QFrame* HostPanel = nullptr;
    QWidget* CoolBar1 = nullptr;
    QWidget* tb = nullptr;
    QToolButton *bBack = nullptr, *bForward = nullptr, *bStop = nullptr, *bRefresh = nullptr,
                *bHome = nullptr, *bMail = nullptr, *bFont = nullptr, *bPrint = nullptr,
                *bSearch = nullptr, *bFavorites = nullptr, *bHistory = nullptr;
    QWidget* LogoToolBar = nullptr;
    QLabel* LogoImage = nullptr;
    QWidget* AddressBand = nullptr;
    QComboBox* PageHistory = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel0 = nullptr;
    ProgressPanel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    BrowserView* WebBrowser1 = nullptr;
    // A menu item or menu by its design name ("mOpen", "mFavorites" ...); nullptr if none.
    QAction* MenuItem(const QString& name) const;

    // --- Start-up ------------------------------------------------------------------------
    void FormCreate();
    void CheckForEBook(const std::string& path);
    void LoadEarlyOptions();
    void FormShow();
    void OpenEBook(const std::string& path);
    void LoadCatalog(const std::string& path);
    // The about command with Ctrl held: another eBook chosen with the open dialog is
    // presented in this window.
    void InspectEBook();
    bool Shown() const { return shown_; }
    // The eBook of the running file cannot be read at all: the reader has been told once,
    // and the window is not shown (it hides if it was, and StartFailed is emitted).
    bool OpenFailed() const { return openFailed_; }

    // --- Window set-up from the options --------------------------------------------------
    void CreateBrowser();
    void RecreateBrowser();
    void ApplyOptions();
    void SizeWindow();
    void HideAuthoringMenus();
    void SetToolbarCaptions(bool captions, bool save);
    bool ToolbarCaptions() const { return captions_; }
    void SaveInterface();
    void RestoreInterface();
    // A picture stored in the eBook; null when the name is not in the catalog.
    QImage LoadStoredBitmap(const std::string& name) const;
    void ShowSplash();
    void HideSplash();
    SplashWindow* Splash() const { return splash_; }
    void LoadLogo();
    bool FixedSize() const { return fixedSize_; }
    bool TextureOn() const { return texture_; }
    int LogoWidth() const { return logoWidth_; }

    // --- Navigation control --------------------------------------------------------------
    // The decision for one navigation of the main browser.
    NavigationAnswer BeforeNavigate(const QUrl& url, const NavigationSource& source);
    QWebEnginePage* NewWindow();
    void TitleChange(const QString& title);
    void StatusTextChange(const QString& url);
    void PageHistoryChoose(int index);
    // Runs the special link's command once the browser is idle.
    void PostSpecialCommand(const std::string& name);
    void RunPendingCommand();
    // Commands of special links that exist; the others are recognised and wait for their
    // feature (SetSpecialCommand lets a feature put its command in).
    void SetSpecialCommand(const std::string& name, std::function<void()> command);

    // --- Commands ------------------------------------------------------------------------
    void mOpenClick();
    void mCloseClick();
    void mCopyClick();
    void mSelectAllClick();
    void mToolbarClick();
    void mStatusBarClick();
    void mTextLabelsClick();
    void mStopClick();
    void mRefreshClick();
    void mBackClick();
    void mForwardClick();
    void mHomeClick();
    void mAboutClick();
    // "#FWEXIT": the window closes whatever the mode (kiosk included).
    void ExitCommand();
    void ShowProgress(int progress, int progressMax);

    // Close with the statistics of the read-ahead cache shown (Ctrl+Shift at close).
    QString CacheStatisticsText() const;

signals:
    // FormShow has completed.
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
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDesign();
    void BuildMenus();
    void BuildCoolBar();
    void BuildStatusBar();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     void (TForm1::*handler)() = nullptr, const QKeySequence& shortcut = {});
    QMenu* AddMenu(QMenu* parent, const char* name, const QString& caption);
    void SetItemVisible(const char* name, bool visible);
    void ApplySizeLimits();
    void ApplyTexture();
    void ConnectBrowser();
    bool KeyboardRoutine(QKeyEvent* event);
    bool BrowserHasFocus() const;
    void FormClose();
    void OpenOutsideDocument(const std::string& normalisedUrl);
    void StartProgramLink(const std::string& url);
    void OnSpecialLinkClicked(const QString& url);
    void OnUrlChanged(const QUrl& url);
    void DumpFileList() const;
    std::string RunningFolder() const;
    std::string InterfaceKey() const;
    // The open file of an eBook path: the running file is opened once, another eBook when
    // it is chosen. Throws FormatError when it cannot be opened.
    std::shared_ptr<const ReadOnlyFile> EBookFileFor(const std::string& path);
    // The eBook cannot be opened: the error is told (unless it was told before; null: it
    // was), the window goes and StartFailed is emitted.
    void FailStart(const std::exception* error);
    // Runs work on the settings store. A store that cannot be used is set aside for the
    // rest of the session: a failed read is told once (the window goes on without its
    // saved state), a failed write is noted on the status line (writes are not reported
    // by a message). Returns false when the work did not run to its end.
    bool UseSettings(bool reading, const std::function<void()>& work);

    std::string runningFile_;
    QStringList arguments_;
    // What LoadEarlyOptions read from the running file, kept for LoadCatalog so that the
    // catalog is read once.
    std::optional<EBookContents> earlyContents_;
    std::shared_ptr<const ReadOnlyFile> runningEBook_; // the running file, opened once
    std::shared_ptr<const ReadOnlyFile> otherEBook_;   // an eBook chosen for inspection
    // The registry accessor of the window; every use of it (and of currentKey_) goes
    // through UseSettings.
    Registry registry_;
    bool settingsSetAside_ = false; // the store failed: it is not used again
    RegistryKey currentKey_;
    SplashWindow* splash_ = nullptr;
    qint64 splashStartTick_ = 0;
    std::unique_ptr<ContentProfile> profile_; // every browser of the window uses it
    bool noScrollBars_ = false;
    NewWindowCatcher* placebo_ = nullptr;
    std::map<std::string, std::function<void()>> specialCommands_;
    std::string pendingCommand_;

    bool shown_ = false;
    bool openFailed_ = false;
    bool firstShowDone_ = false;
    bool formShowStarted_ = false;
    bool initialNavigation_ = false;
    bool dumpFileList_ = false;
    bool texture_ = false;
    bool fixedSize_ = false;
    bool restoring_ = false;
    bool closing_ = false;
    bool exiting_ = false;
    bool captions_ = true;
    bool fontSizeChosen_ = false;
    int fontSize_ = 2;
    int logoWidth_ = 45;
    QPixmap logo_;
};

} // namespace fw::shell
