// The choice made at start: a compiled eBook opens its viewer whatever its arguments are
// (the one argument it takes names a document), the program without an eBook runs the
// command it is given. The viewer runs without a screen and ends after its first page.
#include "app/AppTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fw {
namespace {

using fw::test::RunProgram;
using fw::test::RunResult;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(StartMode, AnEBookOpensItsViewerAndTheProgramRunsItsCommand) {
    TempDir dir, scratch;
    const std::string registry = scratch / "registry.db";
    WriteFile(dir / "site/index.htm", "<title>Tiny Home</title><p>home</p>");
    WriteFile(dir / "site/other.htm", "<title>Other</title><p>other</p>");
    const std::string book = dir / "tiny-book";
    RunResult r =
        RunProgram({"compile", dir / "site/index.htm", "-o", book}, registry, scratch.path());
    ASSERT_EQ(r.status, 0) << r.err;

    // The plain program runs the command.
    r = RunProgram({"list", book}, registry, scratch.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(dir / "site/other.htm"));

    // No screen; the engine's sandbox off as for every window test.
    const std::string environment = "QT_QPA_PLATFORM=offscreen "
                                    "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox "
                                    "FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE=1 ";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string report;
    } cases[] = {
        {{}, 0, "first page shown"},                       // the home page
        {{dir / "site/other.htm"}, 0, "first page shown"}, // the document named
        {{dir / "site/absent.htm"}, 1, "first page failed"},
        // A command's name is a document to the viewer: nothing is listed.
        {{"list", book}, 1, "first page failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        r = RunProgram(c.args, registry, scratch.path(), environment, book);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.report));
        EXPECT_THAT(r.out, Not(HasSubstr("index.htm")));
    }
}

// The program without an eBook: a first argument that names an existing file, and no
// command, opens the authoring window on that page; commands keep their names.
TEST(StartMode, APageNamedToTheProgramOpensTheAuthoringWindowOnIt) {
    TempDir dir, scratch;
    const std::string registry = scratch / "registry.db";
    WriteFile(dir / "site/index.htm", "<title>Tiny Home</title><p>home</p>");
    // A file of a command's name beside the page.
    WriteFile(dir / "site/list", "not a page");
    const std::string book = dir / "tiny-book";
    ASSERT_EQ(RunProgram({"compile", dir / "site/index.htm", "-o", book}, registry, scratch.path())
                  .status,
              0);

    const std::string window = "QT_QPA_PLATFORM=offscreen "
                               "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox "
                               "FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE=1 ";
    const std::string inSite = "cd " + dir / "site" + " && " + window;
    struct Case {
        std::vector<std::string> args;
        std::string shell;
        int status;
        std::string err, out;
    } cases[] = {
        {{dir / "site/index.htm"}, window, 0, "first page shown", ""},
        {{"index.htm"}, inSite, 0, "first page shown", ""}, // relative to where it starts
        {{"list", book}, inSite, 0, "", dir / "site/index.htm"},
        {{"absent.htm"}, inSite, 2, "\"absent.htm\": the file does not exist", ""},
        {{"/no/such/page.html"}, window, 2, "\"/no/such/page.html\": the file does not exist", ""},
        {{dir / "site"}, window, 2, "is a folder, not a page", ""},
        {{"complie"}, window, 2, "unknown command \"complie\"", ""}, // a mistyped command
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        RunResult r = RunProgram(c.args, registry, scratch.path(), c.shell);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.err));
        EXPECT_THAT(r.out, HasSubstr(c.out));
    }
}

} // namespace
} // namespace fw
