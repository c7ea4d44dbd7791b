// The reader's Help menu items and the about box.
#include "ShellTestSupport.h"

#include "reader/HelpCommands.h"
#include "shell/MainWindow.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/dialogs/AboutBox.h"
#include "shell/dialogs/ReaderHelp.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/WindowServer.h"
#include "shell/window/StatusBarPart.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fw::shell::test {
namespace {

// Fixture whose ShowEBook gives each case its own folder and records it in folder_, so a test can
// place files beside the eBook or one level above it.
class HelpWindowTest : public ::testing::Test {
protected:
    // Every test starts from a fresh registry and empty prompt and desktop recorders, so any
    // message, dialog or opened URL checked later comes from that test alone.
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }

    // An eBook in a folder of its own, with a stored help page, and a window on it.
    std::unique_ptr<MainWindow> ShowEBook(const std::string& name, const OptionsRecord& options) {
        TestEBookSpec spec;
        spec.files = {{"/src/site/index.htm", "<title>Home</title>home"},
                      {"/src/site/help/contents.htm", "<title>Contents</title>"}};
        spec.tail.HomePage = "index.htm";
        spec.tail.SourceRoot = "/src/site";
        spec.options = options;
        spec.id = NextEBookId();
        // A folder per name keeps the cases' eBooks and side files apart; folder_ is overwritten
        // by each call, so it always names the latest eBook's folder.
        folder_ = TestFolder() + "/" + name;
        std::filesystem::create_directories(folder_);
        WriteTestEBook(folder_ + "/book.ebook", spec);
        auto form = std::make_unique<MainWindow>(folder_ + "/book.ebook", QStringList());
        form->show();
        // The home page's title "Home" shows the page has loaded. EXPECT is used rather than
        // ASSERT because gtest's ASSERT macros only work in functions returning void.
        EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Home"; }));
        return form;
    }

    std::string folder_;
};

TEST_F(HelpWindowTest, TheContentsCommandInEachCase) {
    {
        // A window on the program itself rather than on an eBook: the contents command answers
        // with a prompt instead of opening anything.
        MainWindow authoring(FW_PROGRAM, QStringList());
        authoring.show();
        ASSERT_TRUE(WaitFor([&] { return authoring.Shown(); }));
        Item(authoring, "mHelpContents")->trigger();
        EXPECT_EQ(TestPrompts().messages, QStringList{"Only available in compiled presentation"});
    }
    // Cleared so that the per-case check that no prompt appeared starts from nothing.
    TestPrompts().Clear();

    struct Case {
        const char* name;
        bool standardHelp;
        const char* helpFile;
        const char* title;  // the window's title afterwards
        QString opened;     // what the desktop was handed, below the eBook's folder
        const char* status; // the status line afterwards starts so
    };
    // Case "stored" names the stored page with a backslash and another case, and still shows it,
    // so its title becomes "Contents". "beside" hands a file next to the eBook to the desktop.
    // "missing" and "outside" only write to the status line. "no-help" hides the item.
    const Case cases[] = {
        {"no-help", false, "help/contents.htm", "Home", {}, ""},
        {"stored", true, "help\\Contents.htm", "Contents", {}, ""},
        {"beside", true, "manual.hlp", "Home", "manual.hlp", ""},
        {"missing", true, "gone.hlp", "Home", {}, "The eBook's help file gone.hlp is not there."},
        {"outside", true, "../outside.hlp", "Home", {}, "The eBook's help file ../outside.hlp"},
    };
    for (const Case& c : cases) {
        TestDesktop().Clear();
        OptionsRecord options;
        options.StandardHelp = c.standardHelp;
        options.HelpFile = c.helpFile;
        auto form = ShowEBook(c.name, options);
        // Both files are created empty once the window is up and before the command runs.
        // outside.hlp sits in TestFolder, one level above folder_, so "../outside.hlp" names a
        // file that really exists.
        QFile(QString::fromStdString(folder_ + "/manual.hlp")).open(QIODevice::WriteOnly);
        QFile(QString::fromStdString(TestFolder() + "/outside.hlp")).open(QIODevice::WriteOnly);
        EXPECT_EQ(Item(*form, "mHelpContents")->isVisible(), c.standardHelp) << c.name;
        Item(*form, "mHelpContents")->trigger();
        // Read straight after the trigger: the status text is expected at once, before any
        // navigation finishes.
        const QString status = Control<QLabel>(*form, "StatusPanel0")->text();
        // An empty expected status means the line must stay empty; otherwise only its start is
        // compared.
        EXPECT_TRUE(*c.status ? status.startsWith(QString::fromUtf8(c.status)) : status.isEmpty())
            << c.name << ": " << status.toStdString();
        EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == c.title; }, 10000))
            << c.name << ": " << form->windowTitle().toStdString();
        QList<QUrl> opened;
        // Only "beside" expects a URL. canonical needs the file to exist and resolves the path the
        // same way the URL handed to the desktop is compared.
        if (!c.opened.isEmpty())
            opened << QUrl::fromLocalFile(QString::fromStdString(
                std::filesystem::canonical(folder_ + "/" + c.opened.toStdString()).string()));
        EXPECT_EQ(TestDesktop().opened, opened) << c.name;
        // No case raises a prompt: each problem is reported on the status line.
        EXPECT_TRUE(TestPrompts().messages.isEmpty()) << c.name;
    }
}

TEST_F(HelpWindowTest, UserHelpNeedsTheProductsSite) {
    // The window of this build: offered as the build says, in an eBook that allows user help.
    const bool built = reader::BuiltWebHelp().offered;
    auto form = ShowEBook("web-items", OptionsRecord{});
    EXPECT_EQ(Item(*form, "mUserHelp")->isVisible(), built);

    // The command itself, with and without a site.
    for (const bool offered : {false, true}) {
        TestDesktop().Clear();
        QWidget window;
        // The pieces ReaderHelp needs, built without a MainWindow. It takes them all by reference,
        // so they are declared first and outlive it.
        PresentedBook book(RunningProgram{FW_PROGRAM, {}});
        WindowServer server(book);
        Actions actions(&window, book);
        BrowserHost host(server.Server(), &window);

        StatusBarPart statusBar(&window);
        // The web help is either derived from a site address or left empty, and that alone decides
        // whether the command is offered.
        ReaderHelp help(&window, book, host, actions, statusBar,
                        offered ? reader::WebHelpFor("https://example.org/fw/")
                                : reader::WebHelp{});
        EXPECT_EQ(actions.Find("mUserHelp")->isVisible(), offered);
        EXPECT_EQ(actions.Allowed("mUserHelp"), offered);
        actions.Find("mUserHelp")->trigger();
        const QList<QUrl> expected =
            offered ? QList<QUrl>{QUrl("https://example.org/fw/userhelp.htm")} : QList<QUrl>{};
        EXPECT_EQ(TestDesktop().opened, expected) << offered;
    }
}

TEST_F(HelpWindowTest, TheAboutBox) {
    auto form = ShowEBook("about", OptionsRecord{});
    bool closedWithOk = false;
    // Queued before the trigger. The recorder runs it when the box is shown; it checks the labels,
    // clicks Button1 and returns the box's result as the dialog's answer.
    TestPrompts().dialogAnswers.push_back([&](QDialog& box) {
        EXPECT_EQ(box.parent(), form.get());
        EXPECT_EQ(box.windowTitle(), QStringLiteral("关于"));
        EXPECT_EQ(Control<QLabel>(box, "lVersion")->text(),
                  QStringLiteral("产品 Folioweaver 2000 ") +
                      QString::fromStdString(std::string(reader::ProgramVersion())));
        const QString platform = Control<QLabel>(box, "lPlatform")->text();
        EXPECT_TRUE(platform.startsWith(QStringLiteral("Qt %1, Qt WebEngine %2 (Chromium ")
                                            .arg(qVersion(), qWebEngineVersion())))
            << platform.toStdString();
        // The site link label is shown only when the build offers web help.
        EXPECT_EQ(Control<QLabel>(box, "Label2")->isHidden(), !reader::BuiltWebHelp().offered);
        Control<QPushButton>(box, "Button1")->click();
        // Accepted after clicking Button1 means that button closes the box as OK.
        closedWithOk = box.result() == QDialog::Accepted;
        return box.result();
    });
    Item(*form, "mAbout")->trigger();
    EXPECT_EQ(TestPrompts().dialogs, QStringList{"AboutBox"});
    EXPECT_TRUE(closedWithOk);
    EXPECT_TRUE(TestPrompts().messages.isEmpty());
    // After the box closes, no AboutBox remains as a child of the window.
    EXPECT_TRUE(form->findChildren<AboutBox*>().isEmpty());

    // The site's link: the text as text, a click hands the site to the desktop.
    AboutBox withSite(form.get(), reader::WebHelpFor("https://example.org/<b>"));
    auto* link = Control<QLabel>(withSite, "Label2");
    EXPECT_FALSE(link->isHidden());
    // The "<b>" appears escaped, so the label shows the address as text rather than as bold
    // markup.
    EXPECT_TRUE(link->text().contains("https://example.org/&lt;b&gt;"))
        << link->text().toStdString();
    // The link's own target is just "site"; the desktop still receives the unescaped site address.
    emit link->linkActivated(QStringLiteral("site"));
    EXPECT_EQ(TestDesktop().opened, QList<QUrl>{QUrl("https://example.org/<b>")});
}

} // namespace
} // namespace fw::shell::test
