// The page an eBook starts at when its command line names one (a reader's argument, or the
// URL a second window is started with), and where Home and Back lead from there.
#include "ShellTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/model/PresentedBook.h"
#include "shell/startup/StartupSequence.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

class StartPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
        TestEBookSpec spec;
        // The page's script shows what it was given after the file's name.
        const std::string script =
            "<script>document.title += ' ' + location.search + location.hash;</script>";
        spec.files = {
            {"/src/book/index.htm", "<title>Home</title>home"},
            {"/src/book/library/search.html", "<title>Search</title>" + script},
            {"/src/book/library/new window.htm", "<title>Opened</title>" + script},
        };
        spec.tail.HomePage = "index.htm";
        spec.tail.SourceRoot = "/src/book";
        spec.id = NextEBookId();
        path_ = TestFolder() + "/start-page.ebook";
        WriteTestEBook(path_, spec);
    }

    std::string path_;
};

TEST_F(StartPageWindowTest, ARelativePageWithAQueryThenBackAndHomeLeadToTheHomePage) {
    struct Case {
        const char* argument;
        const char* title;
        const char* command; // leads to the home page
    };
    const Case cases[] = {
        {"./library/search.html?q=os#results", "Search ?q=os#results", "mBack"},
        {"'library/search.html?q=a%20b'", "Search ?q=a%20b", "mHome"},
        // The URL a link opening a new window starts the second window with.
        {"fv32pp:/src/book/library/new%20window.htm?from=link", "Opened ?from=link", "mHome"},
    };
    for (const Case& c : cases) {
        MainWindow form(path_, {QString::fromUtf8(c.argument)});
        form.show();
        ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == c.title; }))
            << c.argument << ": " << form.windowTitle().toStdString();
        EXPECT_EQ(form.Book().CurrentDocument(), "/src/book/index.htm") << c.argument;
        Item(form, c.command)->trigger();
        EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == "Home"; }))
            << c.argument << ": " << form.windowTitle().toStdString();
    }
}

TEST_F(StartPageWindowTest, TheArgumentBelongsToTheRunningEBookOnly) {
    // An authoring window started with an argument opens another eBook from the File menu:
    // that eBook shows its home page.
    const QByteArray home = qgetenv("HOME");
    const QString folder = QString::fromStdString(TestFolder() + "/start-page-home");
    QDir().mkpath(folder);
    qputenv("HOME", folder.toUtf8());
    MainWindow form(FW_PROGRAM, {QStringLiteral("library/search.html")});
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_TRUE(Item(form, "mOpenEBook")->isVisible());
    TestPrompts().fileAnswers = {QString::fromStdString(TestFolder() + "/no-such.ebook"),
                                 QString::fromStdString(path_)};
    Item(form, "mOpenEBook")->trigger();
    EXPECT_EQ(TestPrompts().messages.last(),
              QString::fromStdString(TestFolder() + "/no-such.ebook is not an eBook."));
    EXPECT_FALSE(form.Book().PresentationMode());
    Item(form, "mOpenEBook")->trigger();
    EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == "Home"; }))
        << form.windowTitle().toStdString();
    EXPECT_TRUE(Item(form, "mOpenEBook")->isVisible());
    // The File menu's command lists no files (the inspection command does).
    qputenv("HOME", home);
    EXPECT_FALSE(QFile::exists(folder + "/Folioweaver File List.txt"));
}

// The home page is the eBook's choice, like a page's link: an eBook whose home page names a
// program beside it (however the marker is spelt) or a stored document starts or hands out
// nothing when it opens, nor when Home or Back lead there.
TEST(HostileHomePage, NoProgramStartsAndNothingLeavesTheWindow) {
    for (const char* homePage : {">run", "%3Erun%20one", "%3etools%2Frun.sh", "manual.pdf"}) {
        SCOPED_TRACE(homePage);
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
        TestEBookSpec spec;
        spec.files = {{"/src/book/index.htm", "<title>Index</title>"},
                      {"/src/book/manual.pdf", "%PDF-1.4 stand-in"}};
        spec.tail.HomePage = homePage;
        spec.tail.SourceRoot = "/src/book";
        spec.id = NextEBookId();
        const std::string path = TestFolder() + "/hostile-home.ebook";
        WriteTestEBook(path, spec);
        MainWindow form(path, {});
        form.show();
        ASSERT_TRUE(WaitFor([&] { return form.Shown(); }, 60000));
        WaitFor([] { return false; }, 500);
        for (const char* command : {"mHome", "mBack"})
            Item(form, command)->trigger();
        WaitFor([] { return false; }, 500);
        EXPECT_TRUE(TestDesktop().programs.isEmpty())
            << TestDesktop().programs.join('\n').toStdString();
        EXPECT_TRUE(TestDesktop().opened.isEmpty());
        EXPECT_TRUE(form.isVisible());
    }
}

} // namespace
} // namespace fw::shell::test
