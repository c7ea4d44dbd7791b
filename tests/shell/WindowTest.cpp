// The main window built from an eBook's options (no page is looked at here).
#include "ShellTestSupport.h"

#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/MainWindow.h"
#include "shell/browser/BrowserView.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/WindowRules.h"
#include "shell/startup/StartupSequence.h"
#include "shell/window/CoolBar.h"
#include "shell/window/WindowShape.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineSettings>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace fw::shell::test {
namespace {

// The splash window while it is up (a window of its own, not a child of the main window).
QWidget* VisibleSplash() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "fSplash" && widget->isVisible()) return widget;
    return nullptr;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }

    // An eBook of one page with these options, and a window on it, shown. `savedInterface`:
    // switches of the interface state saved for the eBook before it starts ("Toolbar" ...).
    std::unique_ptr<MainWindow> ShowEBook(const OptionsRecord& options,
                                          const std::function<void(MainWindow&)>& beforeShow = {},
                                          const std::map<std::string, bool>& savedInterface = {}) {
        spec_.files = {{"/src/site/index.htm", "<title>Home</title>home"}};
        spec_.tail.HomePage = "index.htm";
        spec_.tail.SourceRoot = "/src/site";
        spec_.options = options;
        spec_.id = NextEBookId();
        if (!savedInterface.empty()) {
            Registry registry;
            for (const auto& [name, value] : savedInterface)
                registry.WriteBool(BuildEBookKeys(spec_.id).interfaceKey, name, value);
        }
        path_ = TestFolder() + "/window-" + std::to_string(spec_.id[15]) + ".ebook";
        WriteTestEBook(path_, spec_);
        auto form = std::make_unique<MainWindow>(path_, QStringList());
        if (beforeShow) beforeShow(*form);
        form->show();
        EXPECT_TRUE(WaitFor([&] { return form->Shown(); }));
        return form;
    }

    QSize Screen() const { return QApplication::primaryScreen()->geometry().size(); }

    TestEBookSpec spec_;
    std::string path_;
};

TEST_F(WindowTest, KioskWindowCoversTheScreenAndClosesOnlyThroughTheExitLink) {
    OptionsRecord options;
    options.SizeNormal = false;
    options.Kiosk = true;
    bool borderlessBeforeShow = false;
    auto form = ShowEBook(options, [&](MainWindow& f) {
        borderlessBeforeShow = f.windowFlags().testFlag(Qt::FramelessWindowHint);
    });
    EXPECT_TRUE(borderlessBeforeShow);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->geometry(), QApplication::primaryScreen()->geometry());
    EXPECT_TRUE(form->menuBar()->isHidden());
    EXPECT_TRUE(Control(*form, "CoolBar1")->isHidden());
    EXPECT_TRUE(Control(*form, "StatusBar")->isHidden());
    EXPECT_EQ(Control<QFrame>(*form, "HostPanel")->frameStyle() & QFrame::Shape_Mask,
              QFrame::NoFrame);
    EXPECT_TRUE(Control<BrowserView>(*form, "WebBrowser1")->NoBorder);

    EXPECT_FALSE(form->close()); // the close box and Alt+F4
    EXPECT_TRUE(form->isVisible());

    int ends = 0;
    QObject::connect(form.get(), &MainWindow::ApplicationEnd, [&] { ++ends; });
    form->ExitCommand();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(form->isVisible());
}

// A start-at or fixed size: the window centred on the screen when it fits there; a fixed
// size is also the window's limits (and it cannot be maximised), a start-at window may
// grow to 2400 and shrink below its start size. The limits hold for the outer size, frame
// included.
TEST_F(WindowTest, StartAtAndFixedSizesCentreTheWindowAndSetItsLimits) {
    struct Case {
        const char* what;
        bool fixed;          // SizeFixed, else SizeStartAt
        int widerThanScreen; // the width: the screen's plus this, when not 0
        int width;
        int height;
        bool centred;          // placed at the screen's centre
        bool minimumIsItsSize; // the lower limit is the size too
        bool noMaximiseButton;
    };
    const Case cases[] = {
        {"fixed", true, 0, 640, 480, true, true, true},
        {"start at", false, 0, 500, 300, true, false, false},
        {"fixed, larger than the screen", true, 100, 0, 480, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRecord options;
        options.SizeNormal = false;
        options.SizeFixed = c.fixed;
        options.SizeStartAt = !c.fixed;
        options.Width = c.widerThanScreen ? Screen().width() + c.widerThanScreen : c.width;
        options.Height = c.height;
        auto form = ShowEBook(options);
        EXPECT_EQ(form->Shape().FixedSize(), c.fixed);
        if (c.centred) {
            auto expected =
                CentredWindow(Screen().width(), Screen().height(), options.Width, options.Height);
            ASSERT_TRUE(expected);
            EXPECT_EQ(form->frameGeometry(),
                      QRect(expected->x, expected->y, options.Width, options.Height));
        }
        QSize frame = form->frameGeometry().size() - form->geometry().size();
        const QSize size(options.Width, options.Height);
        if (c.minimumIsItsSize) {
            EXPECT_EQ(form->minimumSize() + frame, size);
        }
        EXPECT_EQ(form->maximumSize() + frame, c.fixed ? size : QSize(2400, 2400));
        if (c.noMaximiseButton) {
            EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        }
        if (!c.fixed) {
            EXPECT_LT(form->minimumSizeHint().width(), options.Width);
        }
    }
}

// The saved interface state at the next start: a saved false hides the cool bar (its menu
// item unchecked, the status bar untouched); a saved true never shows what the eBook's
// options hid (the item is not offered then).
TEST_F(WindowTest, TheSavedToolbarHidesTheCoolBarButNeverShowsWhatTheOptionsHid) {
    struct Case {
        const char* what;
        bool savedToolbar;
        bool showCoolBar; // the eBook's option
        bool itemVisible; // mToolbar offered
    };
    const Case cases[] = {
        {"saved false", false, true, true},
        {"saved true, hidden by the options", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsRecord options;
        options.ShowCoolBar = c.showCoolBar;
        auto form = ShowEBook(options, {}, {{"Toolbar", c.savedToolbar}});
        EXPECT_TRUE(Control(*form, "CoolBar1")->isHidden());
        EXPECT_EQ(Item(*form, "mToolbar")->isVisible(), c.itemVisible);
        if (c.itemVisible) {
            EXPECT_FALSE(Item(*form, "mToolbar")->isChecked());
            EXPECT_FALSE(Control(*form, "StatusBar")->isHidden());
            EXPECT_TRUE(Item(*form, "mStatusBar")->isChecked());
        }
    }
}

TEST_F(WindowTest, SwitchesAreSavedForTheNextStart) {
    auto form = ShowEBook(OptionsRecord{});
    Item(*form, "mStatusBar")->trigger();  // off
    Item(*form, "mTextLabels")->trigger(); // labels off
    std::string key = BuildEBookKeys(spec_.id).interfaceKey;
    Registry registry;
    EXPECT_FALSE(registry.ReadBool(key, "StatusBar", true));
    EXPECT_FALSE(registry.ReadBool(key, "TextLabels", true));
    EXPECT_TRUE(registry.ReadBool(key, "Toolbar", false));
    form.reset();

    MainWindow again(path_, QStringList());
    again.show();
    ASSERT_TRUE(WaitFor([&] { return again.Shown(); }));
    EXPECT_TRUE(Control(again, "StatusBar")->isHidden());
    EXPECT_FALSE(Control<CoolBar>(again, "CoolBar1")->Captions());
    EXPECT_EQ(Control(again, "bBack")->width(), 28);
}

// A settings store that cannot be read does not keep an eBook from opening: the reader
// is told once, the window opens as its options say (no saved state), and the store is
// left alone from then on (no second message, nothing written into it).
TEST_F(WindowTest, ABrokenSettingsStoreIsToldOnceAndTheEBookStillOpens) {
    const std::string junk = TestFolder() + "/junk-registry.db";
    WriteJunkStore(junk);
    setenv("FOLIOWEAVER_REGISTRY", junk.c_str(), 1);
    auto form = ShowEBook(OptionsRecord{});
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Home"; }, 60000));
    ASSERT_EQ(TestPrompts().errors.size(), 1) << TestPrompts().errors.join("|").toStdString();
    EXPECT_TRUE(TestPrompts().errors.first().startsWith(
        QString::fromStdString(junk + ": the settings store is damaged")))
        << TestPrompts().errors.first().toStdString();
    EXPECT_FALSE(Control(*form, "CoolBar1")->isHidden());
    Item(*form, "mStatusBar")->trigger(); // a change that would be saved
    Item(*form, "mTextLabels")->trigger();
    form.reset();
    EXPECT_EQ(TestPrompts().errors.size(), 1);
    QFile file(QString::fromStdString(junk));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'J'));
}

// A store that is read but cannot be written (another program holds its write lock): the
// saved state is applied, a failed save is not a message but a note on the status line,
// and the store is not waited for again.
TEST_F(WindowTest, AFailedSaveIsNotedOnTheStatusLineOnly) {
    const std::string store = UseFreshRegistry();
    EBookIdBytes id = NextEBookId();
    Registry(store).WriteBool(BuildEBookKeys(id).interfaceKey, "Toolbar", false);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    spec_.id = id;
    spec_.files = {{"/src/site/index.htm", "<title>Home</title>"}};
    spec_.tail.HomePage = "index.htm";
    spec_.tail.SourceRoot = "/src/site";
    path_ = TestFolder() + "/write-locked.ebook";
    WriteTestEBook(path_, spec_);
    MainWindow form(path_, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_TRUE(Control(form, "CoolBar1")->isHidden()); // read while another program writes
    Item(form, "mStatusBar")->trigger();
    EXPECT_TRUE(Control<QLabel>(form, "StatusPanel0")
                    ->text()
                    .startsWith(QString::fromStdString(
                        "Settings not saved: " + store +
                        ": the settings store is locked by another program")))
        << Control<QLabel>(form, "StatusPanel0")->text().toStdString();
    Control<QLabel>(form, "StatusPanel0")->clear();
    Item(form, "mStatusBar")->trigger();
    EXPECT_TRUE(Control<QLabel>(form, "StatusPanel0")->text().isEmpty());
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join("|").toStdString();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

// An eBook whose catalog cannot be read: one message naming the file and the fault, no
// window, and the start reported as failed.
TEST_F(WindowTest, AnEBookThatCannotBeOpenedIsToldOnceAndLeavesNoWindow) {
    spec_.files = {{"/src/site/index.htm", "<title>Home</title>"}};
    spec_.tail.HomePage = "index.htm";
    spec_.tail.SourceRoot = "/src/site";
    spec_.id = NextEBookId();
    path_ = TestFolder() + "/damaged-catalog.ebook";
    WriteTestEBook(path_, spec_);
    {
        // The entry count claims far more entries than the catalog can hold.
        QFile file(QString::fromStdString(path_));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(file.size() - 8);
        QByteArray offset = file.read(4);
        const qint64 catalog = qint64(quint8(offset[0])) | qint64(quint8(offset[1])) << 8 |
                               qint64(quint8(offset[2])) << 16 | qint64(quint8(offset[3])) << 24;
        file.seek(catalog);
        file.write(QByteArray("\xff\xff\xff\x0f", 4));
    }
    MainWindow form(path_, QStringList());
    EXPECT_TRUE(form.OpenFailed());
    ASSERT_EQ(TestPrompts().errors.size(), 1);
    EXPECT_TRUE(TestPrompts().errors.first().startsWith(
        QString::fromStdString(path_ + ": entry count 268435455 needs at least")))
        << TestPrompts().errors.first().toStdString();

    // Shown all the same (the program does not show it), it goes at once.
    bool failed = false;
    QObject::connect(&form, &MainWindow::StartFailed, [&] { failed = true; });
    form.show();
    ASSERT_TRUE(WaitFor([&] { return failed; }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(TestPrompts().errors.size(), 1);
}

TEST_F(WindowTest, PermissionsDecideWhichCommandsExist) {
    OptionsRecord options;
    options.AllowPrint = false;
    options.AllowFavorites = false;
    options.AllowCopy = false;
    options.AllowContextMenu = false;
    options.ShowAddressBar = false;
    options.ShowMenu = false;
    auto form = ShowEBook(options);
    EXPECT_FALSE(Item(*form, "mPrint")->isVisible());
    EXPECT_TRUE(Control(*form, "bPrint")->isHidden());
    EXPECT_FALSE(Item(*form, "mFavorites")->isVisible());
    EXPECT_FALSE(Item(*form, "mBarFavorites")->isVisible());
    EXPECT_TRUE(Control(*form, "bFavorites")->isHidden());
    EXPECT_FALSE(Item(*form, "mCopy")->isVisible());
    EXPECT_FALSE(Item(*form, "mSelectAll")->isVisible());
    EXPECT_TRUE(Item(*form, "mExplorerBar")->isVisible()); // history and search remain
    EXPECT_TRUE(Control<BrowserView>(*form, "WebBrowser1")->NoContextMenu);
    EXPECT_TRUE(Control(*form, "AddressBand")->isHidden());
    EXPECT_TRUE(form->menuBar()->isHidden());
    // The authoring commands are gone in an eBook.
    for (const char* name : {"mOpen", "mCompile", "mCompilerOptions", "mUtilities", "mCHelp",
                             "mFolioweaverHome", "mSup"})
        EXPECT_FALSE(Item(*form, name)->isVisible()) << name;
    EXPECT_TRUE(Control<QLabel>(*form, "StatusPanel2")->text().isEmpty());
    // The cool bar leaves out the address band.
    EXPECT_EQ(Control(*form, "CoolBar1")->height(), 44 + 2 + 4);
}

TEST_F(WindowTest, TextLabelsChangeTheToolBarLayout) {
    OptionsRecord options;
    options.ToolbarText = false;
    auto form = ShowEBook(options);
    EXPECT_FALSE(Control<CoolBar>(*form, "CoolBar1")->Captions());
    EXPECT_EQ(Control(*form, "bHome")->size(), QSize(28, 28));
    EXPECT_EQ(Control(*form, "LogoToolBar")->size(), QSize(26 + 5, 30));
    form->Shape().SetToolbarCaptions(true, false);
    EXPECT_EQ(Control(*form, "bHome")->size(), QSize(44, 44));
    EXPECT_EQ(Control(*form, "LogoToolBar")->size(), QSize(45 + 5, 46));
}

TEST_F(WindowTest, DesignNamesAndCaptions) {
    auto form = ShowEBook(OptionsRecord{});
    struct Case {
        const char* name;
        const char* caption;
    };
    const Case items[] = {{"mPrint", "打印(&P)..."},     {"mToolbar", "工具栏(&T)"},
                          {"mLarger", "较大(&L)"},       {"mBack", "后退(&B)"},
                          {"mHome", "主页(&H)"},         {"mTextLabels", "文本标签(&L)"},
                          {"mExplorerBar", "浏览栏(&E)"}};
    for (const auto& item : items) {
        QAction* action = Item(*form, item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
    }
    EXPECT_EQ(Control<QToolButton>(*form, "bRefresh")->text(), QStringLiteral("刷新"));
    EXPECT_NE(Control<QComboBox>(*form, "PageHistory"), nullptr);
    EXPECT_EQ(Item(*form, "mBack")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_Left),
                                   QKeySequence(Qt::CTRL | Qt::Key_Left)}));
    EXPECT_FALSE(form->windowIcon().isNull());
}

TEST_F(WindowTest, SplashAndLogoComeFromTheEBook) {
    spec_.files = {{"/src/site/index.htm", "<title>Home</title>"},
                   {"/src/site/img/splash.bmp", EncodedImage(120, 90, "BMP")},
                   {"/src/site/img/logo.bmp", EncodedImage(60, 40, "BMP")}};
    spec_.tail.HomePage = "index.htm";
    spec_.tail.SourceRoot = "/src/site";
    spec_.tail.SplashFile = "/src/site/IMG/Splash.bmp"; // found whatever its case
    spec_.tail.LogoFile = "/src/site/img/logo.bmp";
    spec_.tail.SplashMilliseconds = 300;
    spec_.id = NextEBookId();
    path_ = TestFolder() + "/splash.ebook";
    WriteTestEBook(path_, spec_);

    for (bool namedDocument : {false, true}) {
        QStringList arguments;
        if (namedDocument) arguments << "fv32pp:/src/site/index.htm";
        MainWindow form(path_, arguments);
        QSize splashSize;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* splash = VisibleSplash()) splashSize = splash->size();
        });
        watch.start(5);
        form.show();
        ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
        watch.stop();
        // The splash is up while the home page loads, and gone once it is shown; a
        // document named on the command line comes without it.
        EXPECT_EQ(splashSize, namedDocument ? QSize() : QSize(120, 90)) << namedDocument;
        EXPECT_EQ(VisibleSplash(), nullptr);
        EXPECT_EQ(Control<CoolBar>(form, "CoolBar1")->LogoWidth(), 60);
        EXPECT_EQ(Control(form, "LogoToolBar")->width(), 60 + 5);
    }
}

TEST_F(WindowTest, NoScrollBarsRecreatesTheBrowserWithoutThem) {
    OptionsRecord options;
    options.NoScrollBars = true;
    auto form = ShowEBook(options);
    EXPECT_FALSE(Control<BrowserView>(*form, "WebBrowser1")
                     ->page()
                     ->settings()
                     ->testAttribute(QWebEngineSettings::ShowScrollBars));
    form.reset();
    auto plain = ShowEBook(OptionsRecord{});
    EXPECT_TRUE(Control<BrowserView>(*plain, "WebBrowser1")
                    ->page()
                    ->settings()
                    ->testAttribute(QWebEngineSettings::ShowScrollBars));
}

TEST_F(WindowTest, AboutWithCtrlPresentsAnotherEBook) {
    spec_.files = {{"/src/other/index.htm", "<title>Other</title>"},
                   {"/src/other/b.htm", "<title>B</title>"}};
    spec_.tail.HomePage = "index.htm";
    spec_.tail.SourceRoot = "/src/other";
    spec_.id = NextEBookId();
    path_ = TestFolder() + "/other.ebook";
    WriteTestEBook(path_, spec_);
    QByteArray home = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(TestFolder()));

    MainWindow form(FW_PROGRAM, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    ASSERT_FALSE(form.Book().PresentationMode());
    TestPrompts().fileAnswers = {QString::fromStdString(TestFolder() + "/toolbar.ebook-missing"),
                                 QString::fromStdString(path_)};
    form.Startup().InspectEBook(true); // not an eBook: nothing happens
    EXPECT_FALSE(form.Book().PresentationMode());
    form.Startup().InspectEBook(true);
    qputenv("HOME", home);
    EXPECT_TRUE(form.Book().PresentationMode());
    EXPECT_EQ(form.Book().EBookPath(), path_);
    EXPECT_EQ(form.Book().CurrentDocument(), "/src/other/index.htm");
    EXPECT_FALSE(Item(form, "mOpen")->isVisible());
    EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == "Other"; }));
    QFile list(QString::fromStdString(TestFolder() + "/Folioweaver File List.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("/src/other/index.htm\n/src/other/b.htm\n"));
}

TEST_F(WindowTest, AuthoringWindowRecordsTheOpenPageAtClose) {
    std::string registryFile = UseFreshRegistry();
    {
        MainWindow form(FW_PROGRAM, QStringList());
        form.show();
        ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
        EXPECT_FALSE(form.Book().PresentationMode());
        EXPECT_TRUE(Control<CoolBar>(form, "CoolBar1")->TextureOn());
        EXPECT_EQ(Control<QLabel>(form, "StatusPanel2")->text(),
                  QStringLiteral("Folioweaver 2000"));
        EXPECT_TRUE(Item(form, "mOpen")->isVisible());
        TestPrompts().fileAnswers = {QString::fromStdString(TestFolder() + "/page.htm")};
        Item(form, "mOpen")->trigger();
        EXPECT_EQ(form.Book().CurrentDocument(), TestFolder() + "/page.htm");
        EXPECT_TRUE(form.close());
    }
    Registry registry;
    EXPECT_EQ(registry.ReadString(std::string(kCompileOptionsKey) + "OpenFile", "Name"),
              TestFolder() + "/page.htm");
}

} // namespace
} // namespace fw::shell::test
