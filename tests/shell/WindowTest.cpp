// The main window built from an eBook's options (no page is looked at here).
#include "ShellTestSupport.h"

#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/ShellState.h"
#include "shell/TForm1.h"
#include "shell/browser/BrowserView.h"
#include "shell/window/SplashWindow.h"

#include <QAction>
#include <QApplication>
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
#include <memory>

namespace fw::shell::test {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }

    // An eBook of one page with these options, and a window on it, shown.
    std::unique_ptr<TForm1> ShowEBook(const TCompilerOptions& options,
                                      const std::function<void(TForm1&)>& beforeShow = {}) {
        spec_.files = {{"/src/site/index.htm", "<title>Home</title>home"}};
        spec_.tail.HomePage = "index.htm";
        spec_.tail.SourceRoot = "/src/site";
        spec_.options = options;
        spec_.id = NextEBookId();
        path_ = TestFolder() + "/window-" + std::to_string(spec_.id[15]) + ".ebook";
        WriteTestEBook(path_, spec_);
        auto form = std::make_unique<TForm1>(path_, QStringList());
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
    TCompilerOptions options;
    options.SizeNormal = false;
    options.Kiosk = true;
    bool borderlessBeforeShow = false;
    auto form = ShowEBook(options, [&](TForm1& f) {
        borderlessBeforeShow = f.windowFlags().testFlag(Qt::FramelessWindowHint);
    });
    EXPECT_TRUE(borderlessBeforeShow);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->geometry(), QApplication::primaryScreen()->geometry());
    EXPECT_TRUE(form->menuBar()->isHidden());
    EXPECT_TRUE(form->CoolBar1->isHidden());
    EXPECT_TRUE(form->StatusBar->isHidden());
    EXPECT_EQ(form->HostPanel->frameStyle() & QFrame::Shape_Mask, QFrame::NoFrame);
    EXPECT_TRUE(form->WebBrowser1->FNo3DBorder);

    EXPECT_FALSE(form->close()); // the close box and Alt+F4
    EXPECT_TRUE(form->isVisible());

    int ends = 0;
    QObject::connect(form.get(), &TForm1::ApplicationEnd, [&] { ++ends; });
    form->ExitCommand();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowTest, FixedSizeWindowIsCentredAndCannotBeResized) {
    TCompilerOptions options;
    options.SizeNormal = false;
    options.SizeFixed = true;
    options.Width = 640;
    options.Height = 480;
    auto form = ShowEBook(options);
    auto expected = CentredWindow(Screen().width(), Screen().height(), 640, 480);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(form->FixedSize());
    EXPECT_EQ(form->frameGeometry(), QRect(expected->x, expected->y, 640, 480));
    // The limits hold for the outer size, frame included.
    QSize frame = form->frameGeometry().size() - form->geometry().size();
    EXPECT_EQ(form->minimumSize() + frame, QSize(640, 480));
    EXPECT_EQ(form->maximumSize() + frame, QSize(640, 480));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(WindowTest, StartAtWindowIsCentredAndMayGrowTo2400) {
    TCompilerOptions options;
    options.SizeNormal = false;
    options.SizeStartAt = true;
    options.Width = 500;
    options.Height = 300;
    auto form = ShowEBook(options);
    auto expected = CentredWindow(Screen().width(), Screen().height(), 500, 300);
    ASSERT_TRUE(expected);
    EXPECT_FALSE(form->FixedSize());
    EXPECT_EQ(form->frameGeometry(), QRect(expected->x, expected->y, 500, 300));
    QSize frame = form->frameGeometry().size() - form->geometry().size();
    EXPECT_EQ(form->maximumSize() + frame, QSize(2400, 2400));
    EXPECT_LT(form->minimumSizeHint().width(), 500);
}

TEST_F(WindowTest, FixedWindowLargerThanTheScreenKeepsItsSizeLimits) {
    TCompilerOptions options;
    options.SizeNormal = false;
    options.SizeFixed = true;
    options.Width = Screen().width() + 100;
    options.Height = 480;
    auto form = ShowEBook(options);
    EXPECT_TRUE(form->FixedSize());
    QSize frame = form->frameGeometry().size() - form->geometry().size();
    EXPECT_EQ(form->maximumSize() + frame, QSize(options.Width, 480));
}

TEST_F(WindowTest, SavedToolbarFalseHidesTheCoolBarAtTheNextStart) {
    TCompilerOptions options;
    EBookIdBytes id = NextEBookId();
    {
        Registry registry;
        registry.WriteBool(BuildEBookKeys(id).interfaceKey, "Toolbar", false);
    }
    spec_.id = id;
    spec_.files = {{"/src/site/index.htm", "<title>Home</title>"}};
    spec_.tail.HomePage = "index.htm";
    spec_.tail.SourceRoot = "/src/site";
    path_ = TestFolder() + "/toolbar.ebook";
    WriteTestEBook(path_, spec_);
    TForm1 form(path_, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_TRUE(form.CoolBar1->isHidden());
    EXPECT_FALSE(form.MenuItem("mToolbar")->isChecked());
    EXPECT_FALSE(form.StatusBar->isHidden());
    EXPECT_TRUE(form.MenuItem("mStatusBar")->isChecked());
}

TEST_F(WindowTest, SavedTrueNeverShowsWhatTheOptionsHid) {
    TCompilerOptions options;
    options.ShowCoolBar = false;
    EBookIdBytes id = NextEBookId();
    {
        Registry registry;
        registry.WriteBool(BuildEBookKeys(id).interfaceKey, "Toolbar", true);
    }
    spec_.id = id;
    spec_.options = options;
    spec_.files = {{"/src/site/index.htm", "<title>Home</title>"}};
    spec_.tail.HomePage = "index.htm";
    spec_.tail.SourceRoot = "/src/site";
    path_ = TestFolder() + "/toolbar-hidden.ebook";
    WriteTestEBook(path_, spec_);
    TForm1 form(path_, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_TRUE(form.CoolBar1->isHidden());
    EXPECT_FALSE(form.MenuItem("mToolbar")->isVisible());
}

TEST_F(WindowTest, SwitchesAreSavedForTheNextStart) {
    auto form = ShowEBook(TCompilerOptions{});
    form->MenuItem("mStatusBar")->trigger(); // off
    form->mTextLabelsClick();                // labels off
    std::string key = BuildEBookKeys(spec_.id).interfaceKey;
    Registry registry;
    EXPECT_FALSE(registry.ReadBool(key, "StatusBar", true));
    EXPECT_FALSE(registry.ReadBool(key, "TextLabels", true));
    EXPECT_TRUE(registry.ReadBool(key, "Toolbar", false));
    form.reset();

    TForm1 again(path_, QStringList());
    again.show();
    ASSERT_TRUE(WaitFor([&] { return again.Shown(); }));
    EXPECT_TRUE(again.StatusBar->isHidden());
    EXPECT_FALSE(again.ToolbarCaptions());
    EXPECT_EQ(again.bBack->width(), 28);
}

// A settings store that cannot be read does not keep an eBook from opening: the reader
// is told once, the window opens as its options say (no saved state), and the store is
// left alone from then on (no second message, nothing written into it).
TEST_F(WindowTest, ABrokenSettingsStoreIsToldOnceAndTheEBookStillOpens) {
    const std::string junk = TestFolder() + "/junk-registry.db";
    {
        QFile file(QString::fromStdString(junk));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'J'));
    }
    setenv("FOLIOWEAVER_REGISTRY", junk.c_str(), 1);
    auto form = ShowEBook(TCompilerOptions{});
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Home"; }, 60000));
    ASSERT_EQ(TestPrompts().errors.size(), 1) << TestPrompts().errors.join("|").toStdString();
    EXPECT_TRUE(TestPrompts().errors.first().startsWith(
        QString::fromStdString(junk + ": the settings store is damaged")))
        << TestPrompts().errors.first().toStdString();
    EXPECT_FALSE(form->CoolBar1->isHidden());
    form->MenuItem("mStatusBar")->trigger(); // a change that would be saved
    form->mTextLabelsClick();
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
    TForm1 form(path_, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_TRUE(form.CoolBar1->isHidden()); // read while another program writes
    form.MenuItem("mStatusBar")->trigger();
    EXPECT_TRUE(form.StatusPanel0->text().startsWith(QString::fromStdString(
        "Settings not saved: " + store + ": the settings store is locked by another program")))
        << form.StatusPanel0->text().toStdString();
    form.StatusPanel0->clear();
    form.MenuItem("mStatusBar")->trigger();
    EXPECT_TRUE(form.StatusPanel0->text().isEmpty());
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
    TForm1 form(path_, QStringList());
    EXPECT_TRUE(form.OpenFailed());
    ASSERT_EQ(TestPrompts().errors.size(), 1);
    EXPECT_TRUE(TestPrompts().errors.first().startsWith(
        QString::fromStdString(path_ + ": entry count 268435455 needs at least")))
        << TestPrompts().errors.first().toStdString();

    // Shown all the same (the program does not show it), it goes at once.
    bool failed = false;
    QObject::connect(&form, &TForm1::StartFailed, [&] { failed = true; });
    form.show();
    ASSERT_TRUE(WaitFor([&] { return failed; }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(TestPrompts().errors.size(), 1);
}

TEST_F(WindowTest, PermissionsDecideWhichCommandsExist) {
    TCompilerOptions options;
    options.AllowPrint = false;
    options.AllowFavorites = false;
    options.AllowCopy = false;
    options.AllowContextMenu = false;
    options.ShowAddressBar = false;
    options.ShowMenu = false;
    auto form = ShowEBook(options);
    EXPECT_FALSE(form->MenuItem("mPrint")->isVisible());
    EXPECT_TRUE(form->bPrint->isHidden());
    EXPECT_FALSE(form->MenuItem("mFavorites")->isVisible());
    EXPECT_FALSE(form->MenuItem("mBarFavorites")->isVisible());
    EXPECT_TRUE(form->bFavorites->isHidden());
    EXPECT_FALSE(form->MenuItem("mCopy")->isVisible());
    EXPECT_FALSE(form->MenuItem("mSelectAll")->isVisible());
    EXPECT_TRUE(form->MenuItem("mExplorerBar")->isVisible()); // history and search remain
    EXPECT_TRUE(form->WebBrowser1->FNoContextMenu);
    EXPECT_TRUE(form->AddressBand->isHidden());
    EXPECT_TRUE(form->menuBar()->isHidden());
    // The authoring commands are gone in an eBook.
    for (const char* name : {"mOpen", "mCompile", "mCompilerOptions", "mUtilities", "mCHelp",
                             "mFolioweaverHome", "mSup"})
        EXPECT_FALSE(form->MenuItem(name)->isVisible()) << name;
    EXPECT_TRUE(form->StatusPanel2->text().isEmpty());
    // The cool bar leaves out the address band.
    EXPECT_EQ(form->CoolBar1->height(), 44 + 2 + 4);
}

TEST_F(WindowTest, TextLabelsChangeTheToolBarLayout) {
    TCompilerOptions options;
    options.ToolbarText = false;
    auto form = ShowEBook(options);
    EXPECT_FALSE(form->ToolbarCaptions());
    EXPECT_EQ(form->bHome->size(), QSize(28, 28));
    EXPECT_EQ(form->LogoToolBar->size(), QSize(26 + 5, 30));
    form->SetToolbarCaptions(true, false);
    EXPECT_EQ(form->bHome->size(), QSize(44, 44));
    EXPECT_EQ(form->LogoToolBar->size(), QSize(45 + 5, 46));
}

TEST_F(WindowTest, DesignNamesAndCaptions) {
    auto form = ShowEBook(TCompilerOptions{});
    struct Item {
        const char* name;
        const char* caption;
    };
    const Item items[] = {{"mPrint", "打印(&P)..."},     {"mToolbar", "工具栏(&T)"},
                          {"mLarger", "较大(&L)"},       {"mBack", "后退(&B)"},
                          {"mHome", "主页(&H)"},         {"mTextLabels", "文本标签(&L)"},
                          {"mExplorerBar", "浏览栏(&E)"}};
    for (const auto& item : items) {
        QAction* action = form->MenuItem(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
    }
    EXPECT_EQ(form->bRefresh->text(), QStringLiteral("刷新"));
    EXPECT_EQ(form->findChild<QWidget*>("PageHistory"), (QWidget*)form->PageHistory);
    EXPECT_EQ(form->MenuItem("mBack")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Left));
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
        TForm1 form(path_, arguments);
        QSize splashSize;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (form.Splash() && form.Splash()->isVisible()) splashSize = form.Splash()->size();
        });
        watch.start(5);
        form.show();
        ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
        watch.stop();
        // The splash is up while the home page loads, and gone once it is shown; a
        // document named on the command line comes without it.
        EXPECT_EQ(splashSize, namedDocument ? QSize() : QSize(120, 90)) << namedDocument;
        EXPECT_EQ(form.Splash(), nullptr);
        EXPECT_EQ(form.LogoWidth(), 60);
        EXPECT_EQ(form.LogoToolBar->width(), 60 + 5);
    }
}

TEST_F(WindowTest, NoScrollBarsRecreatesTheBrowserWithoutThem) {
    TCompilerOptions options;
    options.NoScrollBars = true;
    auto form = ShowEBook(options);
    EXPECT_FALSE(
        form->WebBrowser1->page()->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
    form.reset();
    auto plain = ShowEBook(TCompilerOptions{});
    EXPECT_TRUE(
        plain->WebBrowser1->page()->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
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

    TForm1 form(FW_PROGRAM, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    ASSERT_FALSE(ShellState().PresentationMode);
    TestPrompts().fileAnswers = {QString::fromStdString(TestFolder() + "/toolbar.ebook-missing"),
                                 QString::fromStdString(path_)};
    form.InspectEBook(); // not an eBook: nothing happens
    EXPECT_FALSE(ShellState().PresentationMode);
    form.InspectEBook();
    qputenv("HOME", home);
    EXPECT_TRUE(ShellState().PresentationMode);
    EXPECT_EQ(ShellState().EBookPath, path_);
    EXPECT_EQ(ShellState().CurrentDocument, "/src/other/index.htm");
    EXPECT_FALSE(form.MenuItem("mOpen")->isVisible());
    EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == "Other"; }));
    QFile list(QString::fromStdString(TestFolder() + "/Folioweaver File List.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), QByteArray("/src/other/index.htm\n/src/other/b.htm\n"));
}

TEST_F(WindowTest, AuthoringWindowRecordsTheOpenPageAtClose) {
    std::string registryFile = UseFreshRegistry();
    {
        TForm1 form(FW_PROGRAM, QStringList());
        form.show();
        ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
        EXPECT_FALSE(ShellState().PresentationMode);
        EXPECT_TRUE(form.TextureOn());
        EXPECT_EQ(form.StatusPanel2->text(), QStringLiteral("Folioweaver 2000"));
        EXPECT_TRUE(form.MenuItem("mOpen")->isVisible());
        TestPrompts().fileAnswers = {QString::fromStdString(TestFolder() + "/page.htm")};
        form.mOpenClick();
        EXPECT_EQ(ShellState().CurrentDocument, TestFolder() + "/page.htm");
        EXPECT_TRUE(form.close());
    }
    Registry registry;
    EXPECT_EQ(registry.ReadString(std::string(kCompileOptionsKey) + "OpenFile", "Name"),
              TestFolder() + "/page.htm");
}

} // namespace
} // namespace fw::shell::test
