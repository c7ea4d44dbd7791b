// The authoring window: a site previewed from disk, the options dialog storing what
// `folioweaver compile` reads, the compile from the menu with its progress dialog, Cancel
// and test run, and profiles from the Utilities menu.
#include "PageTestSupport.h"

#include "authoring/OptionsModel.h"
#include "authoring/Profiles.h"
#include "common/TempDir.h"
#include "core/EBookFile.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "reader/HelpCommands.h"
#include "shell/MainWindow.h"
#include "shell/authoring/AuthoringPart.h"
#include "shell/authoring/CompileCommand.h"
#include "shell/authoring/CompileReportDialog.h"
#include "shell/authoring/ProgressDialog.h"
#include "shell/browser/BrowserView.h"
#include "shell/model/PresentedBook.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fw::shell::test {
namespace {

using fw::test::WriteFile;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, because
// the iterator range over a stream that failed to open is empty.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sorts the names so a comparison against a fixed list does not depend on the order the directory
// iterator yields. A missing folder makes directory_iterator throw rather than return nothing.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a test does with the options dialog when the window shows it.
void AnswerOptions(std::function<void(QDialog&)> edit, bool ok = true) {
    // The closure takes `edit` by move, so it owns the callback after AnswerOptions returns. It
    // runs the edits first and then presses OK or Cancel, and the dialog's result after that click
    // is the value handed back as the showing's outcome.
    TestPrompts().dialogAnswers.push_back([edit = std::move(edit), ok](QDialog& dialog) {
        edit(dialog);
        Control<QPushButton>(dialog, ok ? "OKBtn" : "CancelBtn")->click();
        return dialog.result();
    });
}

void SetText(QDialog& dialog, const char* edit, const std::string& text) {
    Control<QLineEdit>(dialog, edit)->setText(QString::fromStdString(text));
}

// Each test starts with a fresh registry, cleared prompt and desktop records, and a folder tree of
// its own. Settings, answers and files therefore never carry over from one test to the next.
class AuthoringWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
        // The static counter gives every test run in this process its own root folder. For
        // example, the third test to run writes under authoring-3, so leftovers from earlier tests
        // never share its site or out folder.
        static int count = 0;
        root = TestFolder() + "/authoring-" + std::to_string(++count);
        // The running program (the driver of every eBook compiled here) with its help pages.
        program = root + "/program/folioweaver";
        WriteFile(program, "driver stand-in\n");
        WriteFile(root + "/program/Demoweb/index.htm", "<title>Authoring Help</title>");
        WriteFile(root + "/program/Demoweb/general.htm", "<title>General Help</title>");
        // The site, a folder the author adds, and a file outside both.
        page = root + "/site/index.htm";
        // The three images test where the preview may reach. pic lies inside the site and loads at
        // once, extra loads only once its folder is added with OK, and outside is never reached.
        WriteFile(page, "<title>Site Home</title>"
                        "<img id=pic src='img/dot.png'>"
                        "<img id=extra src='../extra/dot.png'>"
                        "<img id=outside src='../outside/dot.png'>");
        WriteFile(root + "/site/img/dot.png", EncodedImage(1, 1, "PNG"));
        WriteFile(root + "/site/about.htm", "<title>About</title>");
        // Used as the splash screen in the first test. It also counts as one of the site files in
        // the progress test's total of 10.
        WriteFile(root + "/site/splash.bmp", EncodedImage(4, 4, "BMP"));
        extra = root + "/extra";
        WriteFile(extra + "/dot.png", EncodedImage(1, 1, "PNG"));
        WriteFile(root + "/outside/dot.png", EncodedImage(1, 1, "PNG"));
        // Only the out folder exists, never the book itself. A compile is what creates it, and the
        // progress test expects "book" to be the folder's only entry afterwards.
        output = root + "/out/book";
        std::filesystem::create_directories(root + "/out");
    }

    // An empty document means no argument, which gives a window with no page. The wait allows 60 s
    // for the first showing and is an EXPECT, so the form is returned even on timeout.
    std::unique_ptr<MainWindow> Open(const std::string& document) {
        QStringList arguments;
        if (!document.empty()) arguments.append(QString::fromStdString(document));
        auto form = std::make_unique<MainWindow>(program, arguments);
        form->show();
        EXPECT_TRUE(WaitFor([&] { return form->Shown(); }, 60000));
        return form;
    }

    // Settings stored for the page as the options dialog's OK stores them.
    void StoreSettings(const std::function<void(authoring::OptionsModel&)>& edit) {
        Registry registry;
        authoring::OptionsModel model;
        model.LoadDialog(registry, ProfileKey(page));
        edit(model);
        model.Confirm(registry, ProfileKey(page));
    }

    std::string root, program, page, extra, output;
};

TEST_F(AuthoringWindowTest, OkStoresWhatTheCompileCommandReadsAndARestartShowsIt) {
    auto form = Open(page);
    // This answers the folder picker that bAddDir opens, so the extra folder becomes the one entry
    // of the directory list.
    TestPrompts().fileAnswers = {QString::fromStdString(extra)};
    AnswerOptions([&](QDialog& dialog) {
        SetText(dialog, "ebOutputFile", output);
        Control<QRadioButton>(dialog, "rbClean")->click();
        SetText(dialog, "ebSplashScreen", root + "/site/splash.bmp");
        SetText(dialog, "ebSecs", "2");
        // cbSearch starts checked, so this click unchecks it. That is why the stored state reads
        // cbUnchecked and the compiled eBook has AllowSearch false.
        Control<QCheckBox>(dialog, "cbSearch")->click();
        Control<QPushButton>(dialog, "bAddDir")->click();
    });
    Item(*form, "mCompilerOptions")->trigger();
    EXPECT_EQ(TestPrompts().dialogs, QStringList{"fOptions"});
    {
        Registry registry;
        // The dialog's values sit in the TfOptions subkey of the page's profile key, all as
        // strings. Radio buttons read "True", check boxes store their state name, and the folder
        // list has CRLF after each entry.
        const std::string options = ProfileKey(page) + "\\TfOptions";
        EXPECT_EQ(registry.ReadString(options, "rbClean"), "True");
        EXPECT_EQ(registry.ReadString(options, "cbSearch"), "cbUnchecked");
        EXPECT_EQ(registry.ReadString(options, "ebHiddenDirs"), extra + "\r\n");
        // OK also gives the profile an identifier, which the Utilities menu's export and
        // new-identifier commands later rely on.
        EXPECT_TRUE(authoring::ReadProfileId(registry, ProfileKey(page)));
    }

    // Another start of the program: the dialog shows the page's settings again.
    form.reset();
    form = Open(page);
    AnswerOptions(
        [&](QDialog& dialog) {
            EXPECT_TRUE(Control<QRadioButton>(dialog, "rbClean")->isChecked());
            EXPECT_FALSE(Control<QCheckBox>(dialog, "cbSearch")->isChecked());
            EXPECT_EQ(Control<QLineEdit>(dialog, "ebOutputFile")->text().toStdString(), output);
            auto* dirs = Control<QListWidget>(dialog, "DirList");
            ASSERT_EQ(dirs->count(), 1);
            EXPECT_EQ(dirs->item(0)->text().toStdString(), extra);
        },
        false);
    Item(*form, "mCompilerOptions")->trigger();
    EXPECT_EQ(TestPrompts().dialogs.size(), 2);
    form.reset();

    // The command line compiles the page with them (the registry is this test's).
    const std::string command =
        std::string(FW_PROGRAM) + " compile '" + page + "' >'" + root + "/compile.log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(root + "/compile.log");
    // The stored settings are checked in the eBook itself. rbClean gives Kiosk without SizeNormal,
    // ebSecs "2" gives 2000 ms, and the added folder puts extra/dot.png into the catalog.
    const EBookContents book = LoadEBook(output);
    EXPECT_TRUE(book.Options.Kiosk);
    EXPECT_FALSE(book.Options.SizeNormal);
    EXPECT_FALSE(book.Options.AllowSearch);
    EXPECT_EQ(book.Tail.SplashFile, root + "/site/splash.bmp");
    EXPECT_EQ(book.Tail.SplashMilliseconds, 2000);
    EXPECT_TRUE(book.Catalog.Contains(extra + "/dot.png"));
    EXPECT_TRUE(book.Catalog.Contains(page));
}

TEST_F(AuthoringWindowTest, CancelStoresNothingAndForgetsItsEdits) {
    auto form = Open(page);
    AnswerOptions(
        [&](QDialog& dialog) {
            SetText(dialog, "ebOutputFile", output);
            SetText(dialog, "ebSecs", "9");
            Control<QRadioButton>(dialog, "rbMax")->click();
            Control<QCheckBox>(dialog, "cbHistory")->click();
        },
        false);
    Item(*form, "mCompilerOptions")->trigger();
    ASSERT_EQ(TestPrompts().dialogs.size(), 1);
    {
        Registry registry;
        // Cancel leaves no profile key for the page at all, not merely an unchanged one.
        EXPECT_FALSE(registry.KeyExists(ProfileKey(page)));
    }
    // Shown again: nothing of the cancelled showing, not even in the controls that keep
    // the values of the page loaded before.
    AnswerOptions(
        [&](QDialog& dialog) {
            // These are the defaults: an empty output file, 5 seconds, rbNormal and cbHistory
            // checked. They prove the cancelled edits, including the cbHistory click, were
            // dropped.
            EXPECT_TRUE(Control<QLineEdit>(dialog, "ebOutputFile")->text().isEmpty());
            EXPECT_EQ(Control<QLineEdit>(dialog, "ebSecs")->text(), QStringLiteral("5"));
            EXPECT_TRUE(Control<QRadioButton>(dialog, "rbNormal")->isChecked());
            EXPECT_TRUE(Control<QCheckBox>(dialog, "cbHistory")->isChecked());
        },
        false);
    Item(*form, "mCompilerOptions")->trigger();
    EXPECT_EQ(TestPrompts().dialogs.size(), 2);
}

TEST_F(AuthoringWindowTest, ACompileWithoutAnOutputFileAsksForOneFirst) {
    auto form = Open(page);
    // With no output file the compile shows the options dialog first. Cancelling it yields the
    // exact error text checked below, and no compile starts.
    AnswerOptions([](QDialog&) {}, false);
    Item(*form, "mCompile")->trigger();
    EXPECT_EQ(TestPrompts().dialogs, QStringList{"fOptions"});
    EXPECT_EQ(TestPrompts().errors, QStringList{QStringLiteral("必须给出一个输出文件名")});
    EXPECT_FALSE(form->Authoring().Compile().Running());

    // Named in the dialog, the compile goes on.
    TestPrompts().Clear();
    // OK with an output name lets the same menu trigger carry on into the compile, without a
    // second trigger.
    AnswerOptions([&](QDialog& dialog) { SetText(dialog, "ebOutputFile", output); });
    Item(*form, "mCompile")->trigger();
    EXPECT_EQ(TestPrompts().dialogs, QStringList{"fOptions"});
    ASSERT_TRUE(WaitFor([&] { return !form->Authoring().Compile().Running(); }));
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    EXPECT_TRUE(CheckForEBook(output));
}

TEST_F(AuthoringWindowTest, AFileThatIsNoEBookIsReplacedOnlyWhenTheAuthorSaysSo) {
    // Settings from elsewhere (a profile) may name any file as the output.
    StoreSettings([&](authoring::OptionsModel& model) { model.SetText("ebOutputFile", output); });
    // The output path already holds a file that is not an eBook.
    WriteFile(output, "the author's notes");
    auto form = Open(page);
    // A declined question leaves the file byte for byte as it was, and no compile is started.
    TestPrompts().confirmAnswer = false;
    Item(*form, "mCompile")->trigger();
    ASSERT_EQ(TestPrompts().messages.size(), 1);
    EXPECT_TRUE(TestPrompts().messages[0].contains(QString::fromStdString(output)));
    EXPECT_FALSE(form->Authoring().Compile().Running());
    EXPECT_EQ(ReadBytes(output), "the author's notes");

    // A confirmed question lets the compile overwrite the file.
    TestPrompts().confirmAnswer = true;
    Item(*form, "mCompile")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !form->Authoring().Compile().Running(); }));
    EXPECT_TRUE(CheckForEBook(output));
    // An eBook is replaced without a question.
    TestPrompts().Clear();
    Item(*form, "mCompile")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !form->Authoring().Compile().Running(); }));
    EXPECT_TRUE(TestPrompts().messages.isEmpty());
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
}

TEST_F(AuthoringWindowTest,
       TheMenuCompileShowsItsProgressRunsTheTestAndCancelKeepsTheEarlierEBook) {
    StoreSettings([&](authoring::OptionsModel& model) { model.SetText("ebOutputFile", output); });
    // Six more pages join index.htm, about.htm, img/dot.png and splash.bmp in the site. That makes
    // the 10 files the progress dialog and the catalog report; the extra folder is not added here.
    for (int i = 0; i < 6; ++i)
        WriteFile(root + "/site/more/page" + std::to_string(i) + ".htm", "<p>page</p>");
    auto form = Open(page);
    CompileCommand& compile = form->Authoring().Compile();
    // The progress dialog is one object kept by the command, so this pointer serves both compiles
    // below.
    QDialog* progress = &compile.Dialog();
    EXPECT_EQ(progress->objectName(), QStringLiteral("fProgress"));

    // The compile runs on its own thread; the dialog follows it to the end.
    std::atomic<bool> offThread{false};
    // The window's thread id is captured before the compile, so the hook can tell whether it was
    // called from another thread.
    const auto windowThread = std::this_thread::get_id();
    // The hook sees every progress report. One call from a thread other than the window's is
    // enough to set offThread.
    compile.SetWorkerHook([&](const authoring::CompileProgress&) {
        if (std::this_thread::get_id() != windowThread) offThread = true;
    });
    Item(*form, "mCompile")->trigger();
    // trigger returns while the compile is still running, with the dialog already shown.
    EXPECT_TRUE(compile.Running());
    EXPECT_TRUE(progress->isVisible());
    ASSERT_TRUE(WaitFor([&] { return !compile.Running(); }));
    EXPECT_TRUE(offThread);
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("编译程序进程"));
    QLabel* status = Control<QLabel>(*progress, "lStatus");
    EXPECT_EQ(status->text(), QStringLiteral("完成"));
    // "Done" in the dialog's own text colour, and the count of every file stored.
    status->ensurePolished();
    EXPECT_EQ(status->palette().color(status->foregroundRole()),
              progress->palette().color(QPalette::WindowText));
    EXPECT_EQ(Control<QLabel>(*progress, "lFileCount")->text(), QStringLiteral("10"));
    EXPECT_EQ(Control<QLabel>(*progress, "lTarget")->text().toStdString(), output);
    EXPECT_TRUE(Control<QLabel>(*progress, "lSummary")->text().startsWith("10 files"));
    EXPECT_TRUE(Control<QPushButton>(*progress, "bOK")->isVisible());
    EXPECT_FALSE(Control<QPushButton>(*progress, "bCancel")->isVisible());
    ASSERT_TRUE(Control<QPushButton>(*progress, "bTest")->isEnabled());
    const EBookContents book = LoadEBook(output);
    EXPECT_EQ(book.Catalog.size(), 10u);
    // The home page is stored relative to the site folder, so it is the bare file name.
    EXPECT_EQ(book.Tail.HomePage, "index.htm");

    // The test run starts the new eBook; the window stays where it is.
    Control<QPushButton>(*progress, "bTest")->click();
    ASSERT_EQ(TestDesktop().programs.size(), 1);
    // The desktop record joins three fields with " | ": the new eBook's path, an empty field, and
    // the folder that holds it.
    EXPECT_EQ(TestDesktop().programs[0].toStdString(), output + " |  | " + root + "/out");
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    Control<QPushButton>(*progress, "bOK")->click();
    EXPECT_FALSE(progress->isVisible());

    // A compile cancelled half way: the earlier eBook stays, nothing is left beside it.
    const std::string earlier = ReadBytes(output);
    WriteFile(root + "/site/about.htm", "<title>About, changed</title>");
    std::atomic<bool> halfWay{false}, release{false};
    // The hook holds the worker once 3 files have been met in the Compiling stage. halfWay tells
    // the test it has stopped, and release lets it go on.
    compile.SetWorkerHook([&](const authoring::CompileProgress& p) {
        if (p.Stage != authoring::CompileStage::Compiling || p.FilesMet != 3) return;
        halfWay = true;
        while (!release)
            std::this_thread::yield();
    });
    Item(*form, "mCompile")->trigger();
    ASSERT_TRUE(WaitFor([&] { return halfWay.load(); }));
    // Test stays disabled while a compile runs.
    EXPECT_FALSE(Control<QPushButton>(*progress, "bTest")->isEnabled());
    Item(*form, "mCompile")->trigger(); // one compile at a time
    // Cancel is clicked while the worker is still held. Only afterwards does release let it
    // resume, so the worker continues into a compile that has already been cancelled.
    Control<QPushButton>(*progress, "bCancel")->click();
    EXPECT_FALSE(progress->isVisible());
    release = true;
    ASSERT_TRUE(WaitFor([&] { return !compile.Running(); }));
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    EXPECT_EQ(ReadBytes(output), earlier);
    // Only "book" remains in the out folder, so no partial or temporary file is left beside it.
    EXPECT_EQ(FolderEntries(root + "/out"), std::vector<std::string>{"book"});
    // Clearing the hook stops the worker from referring to halfWay and release, which are locals
    // of this test, after it returns.
    compile.SetWorkerHook({});
}

TEST_F(AuthoringWindowTest, AProfileExportedAndImportedRestoresEverySetting) {
    StoreSettings([&](authoring::OptionsModel& model) {
        model.SetText("ebOutputFile", output);
        model.SetChecked("rbStartAt", true);
        model.SetText("Wide", "640");
        model.SetChecked("cbEncryptFeedback", true);
        model.SetText("ebEncryptionKey", "key text");
        model.AddDir(extra);
    });
    auto form = Open(page);
    auto* utilities = Control<QMenu>(*form, "mUtilities");
    ASSERT_NE(utilities, nullptr);
    // Emitting aboutToShow does what opening the menu does: the window updates the enabled state
    // of the Utilities commands.
    QMetaObject::invokeMethod(utilities, "aboutToShow");
    EXPECT_TRUE(Item(*form, "mExport")->isEnabled());
    EXPECT_TRUE(Item(*form, "mImport")->isEnabled());
    EXPECT_TRUE(Item(*form, "mRegenId")->isEnabled());

    Registry registry;
    const std::string key = ProfileKey(page);
    // This snapshot of every setting and the identifier is what the import must restore exactly.
    authoring::OptionsModel before;
    before.LoadDialog(registry, key);
    const auto id = authoring::ReadProfileId(registry, key);
    ASSERT_TRUE(id);

    const std::string profile = root + "/settings.fwp";
    // This answers the save dialog. The prompt records its title among the messages, which is
    // checked next.
    TestPrompts().fileAnswers = {QString::fromStdString(profile)};
    Item(*form, "mExport")->trigger();
    EXPECT_TRUE(TestPrompts().messages.contains(QStringLiteral("保存 eBook 配置导出文件")));
    ASSERT_TRUE(std::filesystem::is_regular_file(profile));

    // Other settings and another identifier; the import brings back every one.
    StoreSettings([](authoring::OptionsModel& model) {
        model.SetChecked("rbMax", true);
        model.SetText("ebEncryptionKey", "");
        model.ClearDirs();
    });
    // Answering yes makes mRegenId replace the identifier, so the import must also bring back the
    // old one.
    TestPrompts().yesNoAnswer = true;
    Item(*form, "mRegenId")->trigger();
    EXPECT_TRUE(
        TestPrompts().messages.contains(QStringLiteral("你确定要在编译的文件重新显示标识符吗?")));
    ASSERT_NE(authoring::ReadProfileId(registry, key), id);

    TestPrompts().fileAnswers = {QString::fromStdString(profile)};
    Item(*form, "mImport")->trigger();
    EXPECT_TRUE(TestPrompts().messages.contains(QStringLiteral("打开 eBook 配置导出文件")));
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    authoring::OptionsModel after;
    after.LoadDialog(registry, key);
    EXPECT_EQ(after.States(), before.States());
    EXPECT_EQ(after.DirList(), std::vector<std::string>{extra});
    EXPECT_EQ(authoring::ReadProfileId(registry, key), id);

    // A damaged profile is told and changes nothing; "No" keeps the identifier.
    const std::string whole = ReadBytes(profile);
    WriteFile(root + "/damaged.fwp", whole.substr(0, whole.size() - 3));
    // The settings are changed first, so comparing them after the failed import shows it wrote
    // nothing.
    StoreSettings([](authoring::OptionsModel& model) { model.SetChecked("rbMax", true); });
    authoring::OptionsModel changed;
    changed.LoadDialog(registry, key);
    TestPrompts().fileAnswers = {QString::fromStdString(root + "/damaged.fwp")};
    Item(*form, "mImport")->trigger();
    ASSERT_EQ(TestPrompts().errors.size(), 1);
    EXPECT_TRUE(TestPrompts().errors[0].contains(QStringLiteral("damaged.fwp")))
        << TestPrompts().errors[0].toStdString();
    authoring::OptionsModel unchanged;
    unchanged.LoadDialog(registry, key);
    EXPECT_EQ(unchanged.States(), changed.States());
    // Answering no leaves the identifier as it was.
    TestPrompts().yesNoAnswer = false;
    Item(*form, "mRegenId")->trigger();
    EXPECT_EQ(authoring::ReadProfileId(registry, key), id);

    // A page never confirmed with OK has nothing to export.
    TestPrompts().fileAnswers = {QString::fromStdString(root + "/site/about.htm")};
    Item(*form, "mOpen")->trigger();
    QMetaObject::invokeMethod(utilities, "aboutToShow");
    EXPECT_FALSE(Item(*form, "mExport")->isEnabled());
    EXPECT_FALSE(Item(*form, "mRegenId")->isEnabled());
    EXPECT_TRUE(Item(*form, "mImport")->isEnabled());
}

TEST_F(AuthoringWindowTest, ThePreviewShowsThePageFromDiskWithWhatTheCompileWouldStore) {
    // Without a page the compile and the options wait for one.
    {
        // The block destroys the window without a page before the page's window is opened.
        auto empty = Open("");
        EXPECT_FALSE(Item(*empty, "mCompile")->isEnabled());
        EXPECT_FALSE(Item(*empty, "mCompilerOptions")->isEnabled());
    }
    auto form = Open(page);
    EXPECT_TRUE(Item(*form, "mCompile")->isEnabled());
    auto* browser = Control<BrowserView>(*form, "WebBrowser1");
    // The first load of the page may take up to 60 s.
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Site Home"; }, 60000))
        << form->windowTitle().toStdString();
    // The lambda gives -1 while the image is still loading, 0 once it has finished without data,
    // and 1 for the 1×1 image that loaded.
    auto width = [&](const char* id) {
        return RunScript(browser, QStringLiteral("document.getElementById('%1').complete ? "
                                                 "document.getElementById('%1').naturalWidth : -1")
                                      .arg(id))
            .toInt();
    };
    EXPECT_TRUE(WaitFor([&] { return width("pic") == 1; }));
    // Before the extra folder is added, both images outside the site finish loading with no data.
    EXPECT_TRUE(WaitFor([&] { return width("outside") == 0 && width("extra") == 0; }));

    // The extra folder added with OK is the preview's too.
    TestPrompts().fileAnswers = {QString::fromStdString(extra)};
    AnswerOptions([](QDialog& dialog) { Control<QPushButton>(dialog, "bAddDir")->click(); });
    Item(*form, "mCompilerOptions")->trigger();
    // The preview reloads so that it uses the folder just added; the outside image stays at 0.
    Item(*form, "mRefresh")->trigger();
    EXPECT_TRUE(WaitFor([&] { return width("extra") == 1; }));
    EXPECT_EQ(width("outside"), 0);

    // The authoring help pages, from the menu and from the dialog's help button.
    Item(*form, "mCHelp")->trigger();
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Authoring Help"; }));
    AnswerOptions(
        [&](QDialog& dialog) {
            // The help button works while the dialog is still open, so the wait runs inside the
            // answer, before Cancel closes it.
            Control<QPushButton>(dialog, "bHelp")->click();
            EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "General Help"; }));
        },
        false);
    Item(*form, "mCompilerOptions")->trigger();
    // The product's site, when the build names one.
    Item(*form, "mFolioweaverHome")->trigger();
    // Whether the product's site is offered comes from the build. When it is not, the command is
    // hidden, and triggering it opens nothing.
    const reader::WebHelp web = reader::BuiltWebHelp();
    EXPECT_EQ(Item(*form, "mFolioweaverHome")->isVisible(), web.offered);
    ASSERT_EQ(TestDesktop().opened.size(), web.offered ? 1 : 0);
    if (web.offered) {
        EXPECT_EQ(TestDesktop().opened[0].toString().toStdString(), web.home);
    }
}

// The report of a compile from the menu: a row per line, beside the window; a row opens its
// page in the preview, and the page being compiled stays the window's document.
TEST_F(AuthoringWindowTest, TheCompileReportListsItsLinesAndOpensTheirPages) {
    // The page now links to about.htm, which links to gone.htm on its second line. That dead link
    // is the one fault the report lists.
    WriteFile(page, "<title>Site Home</title><img src='img/dot.png'><a href='about.htm'>a</a>");
    WriteFile(root + "/site/about.htm", "<title>About</title>\n<a href='gone.htm'>gone</a>");
    std::filesystem::remove(root + "/site/splash.bmp");
    StoreSettings([&](authoring::OptionsModel& model) { model.SetText("ebOutputFile", output); });
    auto form = Open(page);
    // There is no report before the first compile.
    EXPECT_EQ(form->Authoring().Report(), nullptr);
    Item(*form, "mCompile")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !form->Authoring().Compile().Running(); }));
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    EXPECT_TRUE(Control<QLabel>(form->Authoring().Compile().Dialog(), "lSummary")
                    ->text()
                    .contains("Report: 1 faults"));

    CompileReportDialog* report = form->Authoring().Report();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->objectName(), QStringLiteral("fCompileReport"));
    EXPECT_TRUE(report->isVisible());
    // The report is not modal, so the window stays usable beside it.
    EXPECT_FALSE(report->isModal());
    auto* rows = Control<QTreeWidget>(*report, "lvReport");
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    QTreeWidgetItem* row = rows->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("about.htm"));
    // The columns are the file, the line of the link (2, after the newline), the kind and the
    // target.
    EXPECT_EQ(row->text(1), QStringLiteral("2"));
    EXPECT_EQ(row->text(2), CompileReportDialog::KindText(authoring::ReportKind::Missing));
    EXPECT_EQ(row->text(3), QStringLiteral("gone.htm"));

    // Emitting itemActivated does what a double click or Enter on the row does.
    emit rows->itemActivated(row, 0);
    auto* view = Control<BrowserView>(*form, "WebBrowser1");
    ASSERT_TRUE(WaitFor([&] { return view->url().toString().endsWith("/site/about.htm"); }))
        << view->url().toString().toStdString();
    // Opening the row's page only changes the preview; the window's document stays the compiled
    // page.
    EXPECT_EQ(form->Book().CurrentDocument(), page);

    // A clean compile takes the report away.
    WriteFile(root + "/site/about.htm", "<title>About</title>");
    Item(*form, "mCompile")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !form->Authoring().Compile().Running(); }));
    // The same report dialog that was shown after the first compile is now hidden.
    EXPECT_FALSE(report->isVisible());
}

} // namespace
} // namespace fw::shell::test
