// The design of the main window: cool bar with tool bar, logo band and page history box,
// the browser's host panel, the status bar with its three panels, and the menus with their
// captions. Every control and menu item carries its design name as objectName.
#include "shell/TForm1.h"

#include "shell/browser/BrowserView.h"
#include "shell/window/ProgressPanel.h"
#include "shell/window/ShellImages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace fw::shell {

namespace {

// Uses the desktop theme's icon of that name, and falls back to the style's standard pixmap when
// the theme has none.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(name),
                            QApplication::style()->standardIcon(fallback));
}

} // namespace

// The design name goes into objectName so that MenuItem and SetItemVisible can find the item. An
// empty shortcut is not set. A null handler leaves the item unconnected, so triggering it does
// nothing until something connects to it. A handler is called through the member pointer on this
// window.
QAction* TForm1::AddItem(QMenu* menu, const char* name, const QString& caption,
                         void (TForm1::*handler)(), const QKeySequence& shortcut) {
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

// A null parent puts the menu on the menu bar. Both the QMenu and its menuAction carry the name,
// and findChild<QAction*> matches only the action. So MenuItem("mFavorites") returns the item that
// shows or hides the whole menu.
QMenu* TForm1::AddMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu's own item answers to the same name.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// findChild searches all descendants, not only direct children, and returns one object with that
// name. Two actions sharing a name would leave one of them unreachable, so names must stay unique.
QAction* TForm1::MenuItem(const QString& name) const {
    return findChild<QAction*>(name);
}

// A name that matches no action is ignored without any error.
void TForm1::SetItemVisible(const char* name, bool visible) {
    if (QAction* action = MenuItem(QString::fromLatin1(name))) action->setVisible(visible);
}

// Builds the window from top to bottom: the cool bar in a zero-margin column, then the host panel
// below it, with the status bar set apart on the main window.
void TForm1::BuildDesign() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Folioweaver"));
    setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon())));
    resize(800, 600);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(central);
    // Zero margins and spacing let the cool bar and the host panel meet each other and the
    // window's edges with no gap.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    // BuildCoolBar creates CoolBar1, so it must run before the column adds that widget; otherwise
    // a null pointer would be added.
    BuildMenus();
    BuildCoolBar();
    column->addWidget(CoolBar1);

    HostPanel = new QFrame(central);
    HostPanel->setObjectName(QStringLiteral("HostPanel"));
    HostPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* host = new QVBoxLayout(HostPanel);
    host->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the host panel all the height the cool bar leaves. The panel's layout
    // starts empty.
    column->addWidget(HostPanel, 1);

    // The status bar is set on the QMainWindow itself, outside the central column.
    BuildStatusBar();
}

// Makes every menu and item of both modes. Items made without a handler do nothing when triggered
// unless something connects to them later by name.
void TForm1::BuildMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu"));

    QMenu* file = AddMenu(nullptr, "mFile", QStringLiteral("文件(&F)"));
    AddItem(file, "mOpen", QStringLiteral("打开(&O)..."), &TForm1::mOpenClick,
            QKeySequence(Qt::CTRL | Qt::Key_O));
    AddItem(file, "mCompile", QStringLiteral("编译(&M)..."), nullptr,
            QKeySequence(Qt::CTRL | Qt::Key_M));
    AddItem(file, "mCompilerOptions", QStringLiteral("编译选项(&I)..."));
    // Separators are QActions too. Naming them lets SetItemVisible hide a divider along with the
    // items around it.
    file->addSeparator()->setObjectName(QStringLiteral("mFileDivider1"));
    AddItem(file, "mPageSetup", QStringLiteral("页面设置(&A)..."));
    AddItem(file, "mPrint", QStringLiteral("打印(&P)..."), nullptr,
            QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator()->setObjectName(QStringLiteral("mFileDivider2"));
    AddItem(file, "mClose", QStringLiteral("关闭(&C)"), &TForm1::mCloseClick);

    QMenu* edit = AddMenu(nullptr, "mEdit", QStringLiteral("编辑(&E)"));
    AddItem(edit, "mCopy", QStringLiteral("复制(&C)"), &TForm1::mCopyClick);
    AddItem(edit, "mSelectAll", QStringLiteral("全部选择(&S)"), &TForm1::mSelectAllClick);
    edit->addSeparator()->setObjectName(QStringLiteral("mCopyDivider"));
    AddItem(edit, "mFind", QStringLiteral("查找(在当前页)(&F)..."));

    QMenu* view = AddMenu(nullptr, "mView", QStringLiteral("查看(&V)"));
    QAction* toolbar =
        AddItem(view, "mToolbar", QStringLiteral("工具栏(&T)"), &TForm1::mToolbarClick);
    // Starts checked to match the cool bar and status bar being visible. A click toggles the check
    // before the handler reads it.
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    QAction* status =
        AddItem(view, "mStatusBar", QStringLiteral("状态栏(&S)"), &TForm1::mStatusBarClick);
    status->setCheckable(true);
    status->setChecked(true);
    // The explorer bar and font size items are created without handlers.
    QMenu* explorer = AddMenu(view, "mExplorerBar", QStringLiteral("浏览栏(&E)"));
    AddItem(explorer, "mBarSearch", QStringLiteral("搜索(&S)"));
    AddItem(explorer, "mBarFavorites", QStringLiteral("收藏夹(&F)"));
    AddItem(explorer, "mBarHistory", QStringLiteral("历史记录(&H)"));
    AddItem(explorer, "mBarNone", QStringLiteral("无(&N)"));
    view->addSeparator();
    QMenu* fonts = AddMenu(view, "mFonts", QStringLiteral("字体(&F)"));
    AddItem(fonts, "mLargest", QStringLiteral("最大(&G)"));
    AddItem(fonts, "mLarger", QStringLiteral("较大(&L)"));
    AddItem(fonts, "mMedium", QStringLiteral("中等(&M)"));
    AddItem(fonts, "mSmaller", QStringLiteral("较小(&S)"));
    AddItem(fonts, "mSmallest", QStringLiteral("最小(&A)"));
    view->addSeparator();
    AddItem(view, "mStop", QStringLiteral("停止(&P)"), &TForm1::mStopClick,
            QKeySequence(Qt::Key_Escape));
    AddItem(view, "mRefresh", QStringLiteral("刷新(&R)"), &TForm1::mRefreshClick,
            QKeySequence(Qt::Key_F5));
    view->addSeparator()->setObjectName(QStringLiteral("mSourceDivider"));
    AddItem(view, "mSource", QStringLiteral("源文件(&C)"));
    AddItem(view, "mOptions", QStringLiteral("选项(&O)"));

    QMenu* go = AddMenu(nullptr, "mGo", QStringLiteral("转到(&G)"));
    AddItem(go, "mBack", QStringLiteral("后退(&B)"), &TForm1::mBackClick);
    AddItem(go, "mForward", QStringLiteral("前进(&F)"), &TForm1::mForwardClick);
    AddItem(go, "mHome", QStringLiteral("主页(&H)"), &TForm1::mHomeClick);

    QMenu* favorites = AddMenu(nullptr, "mFavorites", QStringLiteral("收藏夹(&F)"));
    AddItem(favorites, "mAddToFavorites", QStringLiteral("添加到收藏夹(&A)"));
    AddItem(favorites, "mRemoveFromFavorites", QStringLiteral("从收藏夹中删除本页(&R)"));
    AddItem(favorites, "mDeleteAllFavorites", QStringLiteral("删除 eBook 的所有收藏夹(&A)"));
    favorites->addSeparator();
    // Hiding the menu's menuAction removes the whole Favorites menu from the bar at start.
    favorites->menuAction()->setVisible(false);

    QMenu* utilities = AddMenu(nullptr, "mUtilities", QStringLiteral("实用程序(&U)"));
    AddItem(utilities, "mRegenId", QStringLiteral("更新 eBook 标识符(&R)"));
    utilities->addSeparator();
    AddItem(utilities, "mExport", QStringLiteral("导出 eBook 配置(&E)"));
    AddItem(utilities, "mImport", QStringLiteral("导入 eBook 配置(&I)"));

    QMenu* help = AddMenu(nullptr, "mHelp", QStringLiteral("帮助(&H)"));
    AddItem(help, "mUserHelp", QStringLiteral("用户帮助(在线阅读)(&H)"));
    AddItem(help, "mHelpContents", QStringLiteral("目录(&C)"));
    AddItem(help, "mCHelp", QStringLiteral("编译帮助(&M)"));
    AddItem(help, "mSup", QStringLiteral("技术支持(&S)"));
    AddItem(help, "mFolioweaverHome", QStringLiteral("Folioweaver 主页(&W)"));
    help->addSeparator()->setObjectName(QStringLiteral("mHelpDiv"));
    AddItem(help, "mAbout", QStringLiteral("关于(&A)..."), &TForm1::mAboutClick);

    // The tool bar's pop-up menu.
    auto* popup = new QMenu(this);
    // The pop-up is parented to the window but not put on the menu bar. MenuItem still finds its
    // item, and the cool bar finds the pop-up by this name.
    popup->setObjectName(QStringLiteral("mtbPopup"));
    QAction* labels =
        AddItem(popup, "mTextLabels", QStringLiteral("文本标签(&L)"), &TForm1::mTextLabelsClick);
    labels->setCheckable(true);
    // The check mark is read from captions_ just before each showing, so it reflects the current
    // caption state whatever changed it.
    connect(popup, &QMenu::aboutToShow, this, [this, labels] { labels->setChecked(captions_); });
}

void TForm1::BuildCoolBar() {
    CoolBar1 = new QWidget(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setAutoFillBackground(true);
    // A right click on the bar reaches the lambda below, which pops up mtbPopup at the click point
    // mapped to screen coordinates. Nothing appears if the pop-up cannot be found.
    CoolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CoolBar1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (auto* popup = findChild<QMenu*>(QStringLiteral("mtbPopup")))
            popup->popup(CoolBar1->mapToGlobal(at));
    });
    // Two bands are stacked: the top row holds the tool bar and the logo, and the address band
    // sits below it.
    auto* bands = new QVBoxLayout(CoolBar1);
    bands->setContentsMargins(2, 2, 2, 2);
    bands->setSpacing(0);

    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(0);
    bands->addLayout(topRow);

    tb = new QWidget(CoolBar1);
    tb->setObjectName(QStringLiteral("tb"));
    // A narrow window cuts the tool bar off instead of growing for it.
    tb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* buttons = new QHBoxLayout(tb);
    buttons->setContentsMargins(0, 1, 0, 1);
    buttons->setSpacing(0);
    // A label of four characters fits the 44-pixel button.
    QFont labelFont = tb->font();
    // For a 9-point default font this gives 7.65 points. Every button copies this font.
    labelFont.setPointSizeF(labelFont.pointSizeF() * 0.85);
    // Makes one flat button. NoFocus keeps keyboard focus where it was when the button is clicked.
    // The caption doubles as the tool tip, so the name shows on hover.
    auto button = [&](const char* name, const QString& caption, QIcon icon,
                      void (TForm1::*handler)()) {
        auto* b = new QToolButton(tb);
        b->setFont(labelFont);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(caption);
        b->setIcon(icon);
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Buttons with a null handler are created unconnected, like their menu items: mail, font,
        // print, search, favorites and history.
        if (handler)
            connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        buttons->addWidget(b);
        return b;
    };
    // Each connected button calls the same member as its menu item, so the tool bar and the menus
    // behave alike.
    bBack = button("bBack", QStringLiteral("后退"), ThemeIcon("go-previous", QStyle::SP_ArrowBack),
                   &TForm1::mBackClick);
    bForward = button("bForward", QStringLiteral("前进"),
                      ThemeIcon("go-next", QStyle::SP_ArrowForward), &TForm1::mForwardClick);
    bStop = button("bStop", QStringLiteral("停止"),
                   ThemeIcon("process-stop", QStyle::SP_BrowserStop), &TForm1::mStopClick);
    bRefresh = button("bRefresh", QStringLiteral("刷新"),
                      ThemeIcon("view-refresh", QStyle::SP_BrowserReload), &TForm1::mRefreshClick);
    bHome = button("bHome", QStringLiteral("主页"), ThemeIcon("go-home", QStyle::SP_DirHomeIcon),
                   &TForm1::mHomeClick);
    bMail = button("bMail", QStringLiteral("邮件"),
                   ThemeIcon("mail-send", QStyle::SP_MessageBoxInformation), nullptr);
    bFont =
        button("bFont", QStringLiteral("字体"),
               ThemeIcon("preferences-desktop-font", QStyle::SP_FileDialogDetailedView), nullptr);
    bPrint = button("bPrint", QStringLiteral("打印"),
                    ThemeIcon("document-print", QStyle::SP_DialogSaveButton), nullptr);
    bSearch = button("bSearch", QStringLiteral("搜索"),
                     ThemeIcon("edit-find", QStyle::SP_FileDialogContentsView), nullptr);
    bFavorites = button("bFavorites", QStringLiteral("收藏夹"),
                        ThemeIcon("bookmarks", QStyle::SP_DirLinkIcon), nullptr);
    bHistory = button("bHistory", QStringLiteral("历史记录"),
                      ThemeIcon("document-open-recent", QStyle::SP_FileDialogInfoView), nullptr);
    // The stretch packs the buttons to the left, and the rest of the tool bar's width stays empty.
    buttons->addStretch(1);
    // Stretch 1 gives the tool bar whatever width of the top row the logo does not need.
    topRow->addWidget(tb, 1);

    LogoToolBar = new QWidget(CoolBar1);
    LogoToolBar->setObjectName(QStringLiteral("LogoToolBar"));
    LogoImage = new QLabel(LogoToolBar);
    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    LogoImage->setAlignment(Qt::AlignCenter);
    // logo_ keeps the design logo, and the label is given that pixmap.
    logo_ = DesignLogo();
    LogoImage->setPixmap(logo_);
    // With stretch 0, aligned right and centred vertically, the logo keeps its own size at the end
    // of the row.
    topRow->addWidget(LogoToolBar, 0, Qt::AlignRight | Qt::AlignVCenter);

    AddressBand = new QWidget(CoolBar1);
    AddressBand->setObjectName(QStringLiteral("AddressBand"));
    auto* address = new QHBoxLayout(AddressBand);
    address->setContentsMargins(0, 0, 0, 0);
    PageHistory = new QComboBox(AddressBand);
    PageHistory->setObjectName(QStringLiteral("PageHistory"));
    // Not editable: the reader can only choose entries already in the list, never type an address.
    PageHistory->setEditable(false);
    // Click focus only, so Tab never moves focus into the box.
    PageHistory->setFocusPolicy(Qt::ClickFocus);
    address->addWidget(PageHistory);
    bands->addWidget(AddressBand);
    // activated is emitted only when the user chooses an entry, not on index changes made by code.
    // So filling or updating the box does not navigate.
    connect(PageHistory, &QComboBox::activated, this, &TForm1::PageHistoryChoose);
}

void TForm1::BuildStatusBar() {
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    // An ignored horizontal size policy cuts long status texts off instead of widening the status
    // bar or the window.
    StatusPanel0->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusPanel1 = new ProgressPanel(StatusBar);
    StatusPanel2 = new QLabel(QStringLiteral("Folioweaver 2000"), StatusBar);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    // Fixed at 100 pixels, so panel 0 gets the width and panel 2 never changes size.
    StatusPanel2->setFixedWidth(100);
    StatusPanel2->setAlignment(Qt::AlignCenter);
    // Panel 0 takes the spare width on the left. Permanent widgets sit at the right and, unlike
    // panel 0, are not covered by temporary status messages.
    StatusBar->addWidget(StatusPanel0, 1);
    StatusBar->addPermanentWidget(StatusPanel1);
    StatusBar->addPermanentWidget(StatusPanel2);
    setStatusBar(StatusBar);
}

} // namespace fw::shell
