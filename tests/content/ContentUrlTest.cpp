#include "content/ContentUrl.h"

#include "common/ScopedEnv.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace fw::content;

TEST(ContentUrl, RequestPath) {
    struct Case {
        std::string url, expected;
    } cases[] = {
        {"fv32pp:/site/index.htm", "/site/index.htm"},
        {"fv32pp:/site/a%20b.htm", "/site/a b.htm"},
        {"fv32pp:/site/%E4%B8%AD%E6%96%87.htm", "/site/\xE4\xB8\xAD\xE6\x96\x87.htm"},
        {"fv32pp:/site/_static/theme.css?2022.1", "/site/_static/theme.css"},
        {"fv32pp:/site/a.htm#top", "/site/a.htm"},
        {"fv32pp:/site/sub/../a.htm", "/site/a.htm"},
        {"fv32pp:/site/100%.htm", "/site/100%.htm"},
        {"fv32pp:/site/sub/", "/site/sub/"},
        {"fv32pp:/site/a.htm%00.png", ""},
        {"FV32PP:/site/a.htm", ""},
        {"http://example.org/a.htm", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestPath(c.url), c.expected) << c.url;
}

TEST(ContentUrl, ProgramLinksStartOnlyProgramsInsideTheEBookFolder) {
    // The eBook's folder "book", a folder beside it, and symbolic links out of and within
    // the eBook's folder.
    fw::test::TempDir scratch;
    const std::string top = std::filesystem::canonical(scratch.path()).string();
    const std::string folder = top + "/book";
    fw::test::WriteFile(folder + "/bin/tool", "#!/bin/sh\n");
    fw::test::WriteFile(top + "/book2/evil.sh", "#!/bin/sh\n");
    std::filesystem::create_directory_symlink(top + "/book2", folder + "/out");
    std::filesystem::create_symlink(top + "/book2/evil.sh", folder + "/evil.sh");
    std::filesystem::create_directory_symlink(folder + "/bin", folder + "/tools");
    struct Case {
        std::string url;
        bool allowed;
        std::string program, parameters, workFolder;
    } cases[] = {
        {"fv32pp:>setup.sh", true, folder + "/setup.sh", "", folder},
        {"fv32pp:%3Ebin/tool -x \"a b\"", true, folder + "/bin/tool", "-x \"a b\"",
         folder + "/bin"},
        {"fv32pp:%3e\"my tool.sh\" arg", true, folder + "/my tool.sh", "arg", folder},
        {"fv32pp:>sub/../tool a", true, folder + "/tool", "a", folder},
        // The link's query and fragment are neither the program nor its parameters.
        {"fv32pp:>setup.sh?x=1#top", true, folder + "/setup.sh", "", folder},
        {"fv32pp:%3Ebin/tool%20-x?y=1", true, folder + "/bin/tool", "-x", folder + "/bin"},
        {"fv32pp:>bin/tool what%3F", true, folder + "/bin/tool", "what?", folder + "/bin"},
        // A link within the folder: the program is named by its real path.
        {"fv32pp:>tools/tool", true, folder + "/bin/tool", "", folder + "/bin"},
        {"fv32pp:>../evil.sh", false, "", "", ""},
        {"fv32pp:>sub/../../evil.sh", false, "", "", ""},
        {"fv32pp:>%2E%2E/evil.sh", false, "", "", ""},
        {"fv32pp:>..\\book2\\evil.sh", false, "", "", ""},
        {"fv32pp:>out/evil.sh", false, "", "", ""}, // through a linked folder
        {"fv32pp:>evil.sh", false, "", "", ""},     // a linked file
        {"fv32pp:>", false, "", "", ""},
        {"fv32pp:" + folder + "/a.htm", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<ProgramLink> link = ResolveProgramLink(c.url, folder);
        ASSERT_EQ(link.has_value(), c.allowed);
        if (!link) continue;
        EXPECT_EQ(link->program, c.program);
        EXPECT_EQ(link->parameters, c.parameters);
        EXPECT_EQ(link->folder, c.workFolder);
    }
    // The folder itself must be there to hold anything.
    EXPECT_FALSE(ResolveProgramLink("fv32pp:>setup.sh", top + "/missing"));

    // A hidden program is no program of the author's for the reader to start: the reader
    // browsing the folder never sees it. Neither by its name nor where a link leads.
    fw::test::WriteFile(folder + "/.cache/run.sh", "#!/bin/sh\n");
    fw::test::WriteFile(folder + "/bin/.tool", "#!/bin/sh\n");
    std::filesystem::create_symlink(folder + "/.cache/run.sh", folder + "/run.sh");
    for (const char* hidden : {"fv32pp:>.cache/run.sh", "fv32pp:>bin/.tool", "fv32pp:>run.sh",
                               "fv32pp:>%2Ecache/run.sh"})
        EXPECT_FALSE(ResolveProgramLink(hidden, folder)) << hidden;
    // Nor does an eBook in a home folder start anything of that folder.
    {
        const fw::test::ScopedEnv home("HOME", folder);
        EXPECT_FALSE(ResolveProgramLink("fv32pp:>bin/tool", folder));
    }
    EXPECT_TRUE(ResolveProgramLink("fv32pp:>bin/tool", folder));
    EXPECT_TRUE(IsProgramLink("fv32pp:%3Ex"));
    EXPECT_FALSE(IsProgramLink("fv32pp:/a>b"));
}

TEST(ContentUrl, TitlesOfPagesWithoutOne) {
    struct Case {
        std::string url, root, title;
    } cases[] = {
        {"fv32pp:/home/ann/book/library/os.txt", "/home/ann/book", "library/os.txt"},
        {"fv32pp:/home/ann/book/a%20b.svg?x=1#y", "/home/ann/book/", "a b.svg"},
        {"fv32pp:/HOME/Ann/Book/pic.png", "/home/ann/book", "pic.png"},
        {"fv32pp:/elsewhere/pic.png", "/home/ann/book", "pic.png"},
        {"fv32pp:c:/site/a/b.txt", "c:\\site", "a/b.txt"},
        {"fv32pp:/home/ann/site/b.txt", "", "b.txt"}, // authoring
        {"fv32pp:/home/ann/book/%1B%5B2Jx.txt", "/home/ann/book", "_[2Jx.txt"},
        {"https://example.org/a.txt", "/home/ann/book", "https://example.org/a.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocationTitle(c.url, c.root), c.title) << c.url;
}

TEST(ContentUrl, EscapedPathsNameExactlyTheirFile) {
    EXPECT_EQ(EscapeUrlPath("/site/100%/what?#1.htm"), "/site/100%25/what%3F%231.htm");
    EXPECT_EQ(RequestPath("fv32pp:" + EscapeUrlPath("/site/100%/what?#1.htm") + "?q#f"),
              "/site/100%/what?#1.htm");
}
