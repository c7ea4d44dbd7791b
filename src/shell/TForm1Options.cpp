// The window shaped by the eBook's options: browser creation, menus and bars by the
// permissions, size and kiosk mode, the tool bar's text labels, the interface state kept
// in the registry per eBook, and the splash and logo pictures stored in the eBook.
#include "shell/TForm1.h"

#include "compress/TCompress.h"
#include "content/ContentServer.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"
#include "core/PathOps.h"
#include "core/ReadAheadCache.h"
#include "core/RegistryKeys.h"
#include "shell/ShellState.h"
#include "shell/browser/BrowserView.h"
#include "shell/platform/Prompts.h"
#include "shell/platform/SteadyTicks.h"
#include "shell/window/ShellImages.h"
#include "shell/window/SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace fw::shell {

namespace {
// Uses the window's own screen, then the primary screen, and falls back to 1024 by 768 when
// neither exists.
QSize ScreenSize(const QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}
} // namespace

// The view is built on the shared profile with the current noScrollBars_ flag and put into
// HostPanel's layout. ConnectBrowser then wires its page to this window, so every new view must
// come through here.
void TForm1::CreateBrowser() {
    WebBrowser1 = new BrowserView(*profile_, noScrollBars_, HostPanel);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    HostPanel->layout()->addWidget(WebBrowser1);
    ConnectBrowser();
}

// The scroll-bar choice is a constructor argument, so turning scroll bars off takes a whole new
// view. The old one is deleted and the pointer nulled before the replacement is built.
void TForm1::RecreateBrowser() {
    delete WebBrowser1;
    WebBrowser1 = nullptr;
    noScrollBars_ = true;
    CreateBrowser();
}

// Does nothing until an options record is loaded. Each permission shows or hides its menu items
// and buttons, the content server is pointed at the eBook, and then the bars, kiosk mode and size
// follow.
void TForm1::ApplyOptions() {
    const TShellState& state = ShellState();
    if (!state.Options) return;
    const TCompilerOptions& o = *state.Options;
    // Recreated first, so that the view flags set further down land on the view that stays.
    if (o.NoScrollBars) RecreateBrowser();

    SetItemVisible("mCopy", o.AllowCopy);
    SetItemVisible("mCopyDivider", o.AllowCopy);
    SetItemVisible("mSelectAll", o.AllowCopy);
    SetItemVisible("mSource", o.AllowViewSource);
    SetItemVisible("mSourceDivider", o.AllowViewSource);
    SetItemVisible("mPrint", o.AllowPrint);
    bPrint->setVisible(o.AllowPrint);
    SetItemVisible("mFavorites", o.AllowFavorites);
    SetItemVisible("mBarFavorites", o.AllowFavorites);
    bFavorites->setVisible(o.AllowFavorites);
    SetItemVisible("mBarHistory", o.AllowHistory);
    bHistory->setVisible(o.AllowHistory);
    SetItemVisible("mBarSearch", o.AllowSearch);
    bSearch->setVisible(o.AllowSearch);
    SetItemVisible("mUserHelp", o.AllowUserHelp);
    SetItemVisible("mHelpDiv", o.AllowUserHelp);
    SetItemVisible("mHelpContents", o.StandardHelp);

    // The content server serves the eBook, with external locations as the options say.
    content::EBookSource source;
    source.file = state.EBookFile;
    source.catalog = state.Catalog;
    source.sourceRoot = state.Tail.SourceRoot;
    source.ebookFolder = std::string(FolderPart(state.EBookPath));
    source.allowExternal = o.AllowExternal;
    source.cache = &ReadAheadCache();
    content::TheContentServer().ServeEBook(std::move(source));
    // The read-ahead cache takes its slot count and slot size from the options.
    ReadAheadCache().Configure(o.CacheSlots, o.CacheSlotSize);

    if (!o.ShowAddressBar) AddressBand->hide();
    if (!o.ShowCoolBar) {
        CoolBar1->hide();
        SetItemVisible("mToolbar", false);
    }
    // Not saved here: the interface state of the last session is restored after this, and
    // saving now would overwrite it.
    if (!o.ToolbarText) SetToolbarCaptions(false, false);
    if (!o.ShowStatusBar) {
        StatusBar->hide();
        SetItemVisible("mStatusBar", false);
    }
    if (!o.ShowMenu) menuBar()->hide();
    // The explorer bar menu goes only when search, history and favorites are all off.
    if (!o.AllowSearch && !o.AllowHistory && !o.AllowFavorites)
        SetItemVisible("mExplorerBar", false);
    WebBrowser1->FNoContextMenu = !o.AllowContextMenu;
    if (o.SizeMaximised) setWindowState(windowState() | Qt::WindowMaximized);
    if (o.Kiosk) {
        WebBrowser1->FNo3DBorder = true;
        HostPanel->setFrameStyle(QFrame::NoFrame);
        StatusBar->hide();
        tb->hide();
        CoolBar1->hide();
        menuBar()->hide();
        // Changing window flags hides a shown widget in Qt; showFullScreen shows it again,
        // covering the screen.
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
        if (screen) setGeometry(screen->geometry());
        showFullScreen();
    }
    // SizeWindow calls showNormal, so a start size or a fixed size overrides SizeMaximised.
    if (o.SizeStartAt || o.SizeFixed) SizeWindow();
}

// fixedSize_ is set before ApplySizeLimits so the limits already treat the window as fixed. When
// CentredWindow gives no rectangle, the limits stay and the window is neither resized nor moved.
void TForm1::SizeWindow() {
    const TShellState& state = ShellState();
    if (!state.Options) return;
    const TCompilerOptions& o = *state.Options;
    if (o.SizeFixed) fixedSize_ = true;
    ApplySizeLimits();
    QSize screen = ScreenSize(this);
    auto rect = CentredWindow(screen.width(), screen.height(), o.Width, o.Height);
    if (!rect) return;
    // Width and height are the window's outer size, frame included.
    QSize frame = frameGeometry().size() - geometry().size();
    // Leaving the maximised or full-screen state first lets the resize and move act on the normal
    // geometry.
    showNormal();
    // For example, a rectangle of 800 by 600 with a frame of 16 by 39 gives a client size of 784
    // by 561.
    resize(rect->width - frame.width(), rect->height - frame.height());
    move(rect->x, rect->y);
    show();
}

// Limits are outer sizes, so the frame is subtracted from each. A minimum is set only when
// minWidth is positive. The maximum never drops below 1.
void TForm1::ApplySizeLimits() {
    const TShellState& state = ShellState();
    int width = state.Options ? state.Options->Width : 0;
    int height = state.Options ? state.Options->Height : 0;
    SizeLimits limits = WindowSizeLimits(fixedSize_, width, height);
    QSize frame = frameGeometry().size() - geometry().size();
    if (limits.minWidth > 0)
        setMinimumSize(std::max(0, limits.minWidth - frame.width()),
                       std::max(0, limits.minHeight - frame.height()));
    setMaximumSize(std::max(1, limits.maxWidth - frame.width()),
                   std::max(1, limits.maxHeight - frame.height()));
    // A fixed window loses its maximise button. setWindowFlag hides a visible window, so it is
    // shown again.
    if (fixedSize_ && (windowFlags() & Qt::WindowMaximizeButtonHint)) {
        bool visible = isVisible();
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        if (visible) show();
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The status text panel is capped by a width worked out from the window's outer width.
    StatusPanel0->setMaximumWidth(std::max(0, StatusTextPanelWidth(frameGeometry().width())));
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A fixed-size window that gets maximised is put back and resized. This is deferred so the
    // state is not changed from inside its own change event.
    if (event->type() == QEvent::WindowStateChange && fixedSize_ && isMaximized()) {
        QTimer::singleShot(0, this, [this] {
            showNormal();
            SizeWindow();
        });
    }
}

// Only the favorites menu comes back, and only if the eBook allows it. The saved interface state
// is applied last, over the option defaults.
void TForm1::HideAuthoringMenus() {
    for (const char* name : {"mOpen", "mCompile", "mCompilerOptions", "mUtilities", "mCHelp",
                             "mFolioweaverHome", "mSup"})
        SetItemVisible(name, false);
    const TShellState& state = ShellState();
    SetItemVisible("mFavorites", state.Options && state.Options->AllowFavorites);
    RestoreInterface();
}

void TForm1::SetToolbarCaptions(bool captions, bool save) {
    // Repaints are held off while every button, the logo bar and the bar height change together.
    CoolBar1->setUpdatesEnabled(false);
    ToolbarLayout layout = ComputeToolbarLayout(captions, logoWidth_);
    for (QToolButton* button : tb->findChildren<QToolButton*>()) {
        button->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        button->setFixedSize(layout.buttonSize, layout.buttonSize);
    }
    tb->setFixedHeight(layout.toolBarHeight);
    LogoToolBar->setFixedSize(layout.logoBarWidth, layout.logoBarHeight);
    LogoImage->setGeometry(2, (layout.logoBarHeight - layout.logoImageHeight) / 2,
                           layout.logoImageWidth, layout.logoImageHeight);
    LogoImage->setScaledContents(layout.stretchLogo);
    // The logo is scaled only when the layout says to stretch it; otherwise the pixmap is shown at
    // its own size.
    LogoImage->setPixmap(
        layout.stretchLogo ? logo_.scaled(layout.logoImageWidth, layout.logoImageHeight) : logo_);
    const TShellState& state = ShellState();
    // The address row counts as hidden only for an eBook whose options turn the address bar off.
    bool addressShown =
        !(state.PresentationMode && state.Options && !state.Options->ShowAddressBar);
    CoolBar1->setFixedHeight(CoolBarHeight(layout, PageHistory->sizeHint().height(), addressShown));
    CoolBar1->setUpdatesEnabled(true);
    // Recorded before saving, so SaveInterface writes the new choice.
    captions_ = captions;
    if (save) SaveInterface();
}

// Each eBook has its own key in presentation mode. Callers skip reading and saving when the key is
// empty.
std::string TForm1::InterfaceKey() const {
    const TShellState& state = ShellState();
    if (state.PresentationMode) return state.Keys.interfaceKey;
    // Authoring mode has no eBook identifier; its window keeps its state here.
    return std::string(kCompileOptionsKey) + "Interface";
}

// The first registry error sets settings aside for the rest of this window's life. Every later
// call then returns false without running. A failed read is shown in a message box; a failed write
// only in the status panel.
bool TForm1::UseSettings(bool reading, const std::function<void()>& work) {
    if (settingsSetAside_) return false;
    try {
        work();
        return true;
    } catch (const ERegistryError& error) {
        settingsSetAside_ = true;
        const QString text = QString::fromUtf8(error.what());
        if (reading)
            CurrentPrompts().Error(this, QStringLiteral("%1\n\nThe window opens without its saved "
                                                        "settings, and changes to them are not "
                                                        "saved.")
                                             .arg(text));
        else
            StatusPanel0->setText(QStringLiteral("Settings not saved: %1").arg(text));
        return false;
    }
}

void TForm1::RestoreInterface() {
    const std::string key = InterfaceKey();
    if (key.empty()) return;
    // Every saved value is read before any is applied: a store that fails on the way
    // restores nothing.
    struct Saved {
        std::optional<bool> textLabels, texture, toolbar, statusBar;
    } saved;
    const bool read = UseSettings(true, [&] {
        // A missing key leaves every value empty, so nothing is applied. This still counts as a
        // successful read.
        if (!registry_.KeyExists(key)) return;
        auto value = [&](const char* name) -> std::optional<bool> {
            if (!registry_.ValueExists(key, name)) return std::nullopt;
            return registry_.ReadBool(key, name);
        };
        saved = {value("TextLabels"), value("Texture"), value("Toolbar"), value("StatusBar")};
    });
    if (!read) return;
    // While this is set, SaveInterface does nothing, so no save can run during the restore and
    // store a half-applied state.
    restoring_ = true;
    // Only a stored false acts here: an empty optional compared with false is false, so a missing
    // value keeps the current look.
    if (saved.textLabels == false) SetToolbarCaptions(false, false);
    // Here the test is for presence, so a stored true or false both set the texture.
    if (saved.texture) {
        texture_ = *saved.texture;
        ApplyTexture();
    }
    if (saved.toolbar == false) {
        CoolBar1->hide();
        MenuItem(QStringLiteral("mToolbar"))->setChecked(false);
    }
    if (saved.statusBar == false) {
        StatusBar->hide();
        MenuItem(QStringLiteral("mStatusBar"))->setChecked(false);
    }
    restoring_ = false;
}

void TForm1::SaveInterface() {
    if (restoring_) return;
    std::string key = InterfaceKey();
    if (key.empty()) return;
    UseSettings(false, [&] {
        registry_.WriteBool(key, "TextLabels", captions_);
        registry_.WriteBool(key, "Texture", texture_);
        registry_.WriteBool(key, "Toolbar", !CoolBar1->isHidden());
        registry_.WriteBool(key, "StatusBar", !StatusBar->isHidden());
        // The font size is written only once one has been chosen.
        if (fontSizeChosen_) registry_.WriteInteger(key, "FontSize", fontSize_);
    });
}

void TForm1::ApplyTexture() {
    QPalette palette = CoolBar1->palette();
    // With the texture off, the bar takes the application's plain window brush.
    if (texture_)
        palette.setBrush(QPalette::Window, QBrush(CoolBarTexture()));
    else
        palette.setBrush(QPalette::Window, QApplication::palette().window());
    CoolBar1->setPalette(palette);
}

// Looks the name up case-folded in the catalog, reads its stored bytes from the eBook, expands
// them and decodes the picture. A missing entry or any failure gives a null image, which callers
// take as no picture.
QImage TForm1::LoadStoredBitmap(const std::string& name) const {
    const TShellState& state = ShellState();
    const StoredFileEntry* def = state.Catalog->Find(FoldCase(name));
    if (!def) return {};
    try {
        ByteReader in(state.EBookFile);
        std::vector<uint8_t> stored = ReadStoredBytes(in, *def, name);
        compress::TCompress coder;
        std::vector<uint8_t> bytes = coder.ExpandBytes(stored);
        return DecodeStoredBitmap(bytes);
    } catch (const std::exception&) {
        return {};
    }
}

void TForm1::ShowSplash() {
    // A document named on the command line skips the splash.
    if (!arguments_.isEmpty() && !arguments_.first().isEmpty()) return;
    QImage picture = LoadStoredBitmap(ShellState().Tail.SplashFile);
    if (picture.isNull()) return;
    splash_ = new SplashWindow(picture);
    // Shown off-screen and repainted first, so its real size is known before it is centred.
    splash_->move(-splash_->width(), -splash_->height());
    splash_->show();
    splash_->repaint();
    QSize screen = ScreenSize(splash_);
    splash_->move((screen.width() - splash_->width()) / 2,
                  (screen.height() - splash_->height()) / 2);
    QCoreApplication::processEvents();
    // OpenEBook and LoadCatalog measure the splash's remaining display time from this tick.
    splashStartTick_ = SteadyTicks();
}

void TForm1::HideSplash() {
    if (!splash_) return;
    splash_->hide();
    // Freed through the event loop, not at once, and the pointer is cleared so the splash waits
    // see it gone.
    splash_->deleteLater();
    splash_ = nullptr;
}

void TForm1::LoadLogo() {
    // Taken from the current logo first, so the layout keeps the old width when no stored logo
    // loads.
    logoWidth_ = logo_.width();
    QImage picture = LoadStoredBitmap(ShellState().Tail.LogoFile);
    if (picture.isNull()) return;
    logo_ = QPixmap::fromImage(picture);
    logoWidth_ = logo_.width();
    // Lays the bar out again for the new logo width with the current captions, without saving.
    SetToolbarCaptions(captions_, false);
}

} // namespace fw::shell
