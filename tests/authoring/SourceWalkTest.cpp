#include "authoring/SourceWalk.h"
#include "AuthoringTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace fw::authoring {
namespace {

using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

std::vector<std::string> Paths(const SourceWalk& walk, const std::string& root) {
    std::vector<std::string> paths;
    for (const auto& f : walk.Files())
        paths.push_back(f.Path.substr(root.size() + 1));
    return paths;
}

TEST(SourceWalk, SkipsHiddenSystemEntriesAndTheOutput) {
    TempDir dir;
    const std::string root = dir / "site";
    WriteFile(root + "/index.htm", "<title>x</title>");
    WriteFile(root + "/Sub/Page.HTML", "p");
    WriteFile(root + "/.hidden.htm", "h");
    WriteFile(root + "/.git/config", "c");
    WriteFile(root + "/sub2/.cache/a.txt", "c");
    // An earlier eBook at the output path: it ends with the eBook trailer's magic.
    WriteFile(root + "/book.exe", std::string("previous eBook\xEF\x51\x2A\x01", 18));
    ASSERT_EQ(::mkfifo((root + "/pipe").c_str(), 0600), 0);

    SourceWalk walk(root + "/book.exe", {});
    walk.CountFolder(root);
    EXPECT_THAT(Paths(walk, root), UnorderedElementsAreArray({"index.htm", "Sub/Page.HTML"}));

    // Any other file at the output path is a source file (which the output may not
    // replace).
    SourceWalk intoPage(root + "/index.htm", {});
    intoPage.CountFolder(root);
    EXPECT_THAT(Paths(intoPage, root),
                UnorderedElementsAreArray({"index.htm", "Sub/Page.HTML", "book.exe"}));
    const auto& files = walk.Files();
    auto page = std::find_if(files.begin(), files.end(),
                             [](const SourceFile& f) { return f.Path.ends_with("Page.HTML"); });
    ASSERT_NE(page, files.end());
    EXPECT_EQ(page->Name, root + "/sub/page.html");
    EXPECT_EQ(page->Size, 1u);
    EXPECT_NO_THROW(walk.CheckNames());
}

TEST(SourceWalk, SubfolderFilesComeWhereTheSubfolderIsMet) {
    TempDir dir;
    const std::string root = dir / "site";
    for (const char* name : {"a.htm", "d1/x.htm", "d1/d2/y.htm", "d1/z.htm", "b.htm"})
        WriteFile(root + "/" + name, name);
    SourceWalk walk("", {});
    walk.CountFolder(root);
    // Whatever order the file system lists, the files of one folder are contiguous and
    // a subfolder's files (d2's) lie inside those of its parent.
    auto paths = Paths(walk, root);
    ASSERT_EQ(paths.size(), 5u);
    auto first =
        std::find_if(paths.begin(), paths.end(), [](auto& p) { return p.starts_with("d1/"); });
    ASSERT_NE(first, paths.end());
    EXPECT_TRUE(std::all_of(first, first + 3, [](auto& p) { return p.starts_with("d1/"); }));
}

TEST(SourceWalk, LinksAreFollowedButLoopsAndRepeatsWalkedOnce) {
    TempDir dir;
    const std::string root = dir / "site";
    WriteFile(root + "/index.htm", "i");
    WriteFile(root + "/sub/a.htm", "a");
    WriteFile(dir / "shared/s.css", "s");
    // A loop back to the root, a second way into sub, and a link to a folder outside.
    std::filesystem::create_directory_symlink(root, root + "/sub/loop");
    std::filesystem::create_directory_symlink(root + "/sub", root + "/alias");
    std::filesystem::create_directory_symlink(dir / "shared", root + "/shared");
    std::filesystem::create_symlink(root + "/index.htm", root + "/home.htm");
    std::filesystem::create_symlink(dir / "missing", root + "/dangling.htm");

    SourceWalk walk("", {});
    walk.CountFolder(root);
    walk.CountFolder(root + "/sub"); // an extra folder already walked
    auto paths = Paths(walk, root);
    // sub/a.htm is stored once, through whichever way was met first.
    EXPECT_EQ(
        std::count_if(paths.begin(), paths.end(), [](auto& p) { return p.ends_with("/a.htm"); }),
        1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "shared/s.css"), 1);
    // home.htm is a link to index.htm: the file is stored once, under its own name.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "index.htm"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "home.htm"), 0);
    EXPECT_EQ(paths.size(), 3u);
    ASSERT_EQ(walk.Skipped().size(), 2u);
    EXPECT_THAT(walk.Skipped(), Contains(HasSubstr("dangling.htm")));
    EXPECT_THAT(walk.Skipped(), Contains(AllOf(HasSubstr("home.htm"), HasSubstr("index.htm"))));
}

// A file met under several names is stored once, whatever order the folder lists them in:
// under a name that is no symbolic link when there is one, else under the first met.
TEST(SourceWalk, FileWithSeveralNamesIsStoredOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> linksBefore; // made before the file, then after it
        std::vector<std::string> linksAfter;
        bool hardLink;      // the file also as "hard.htm"
        bool outside;       // the file lies outside the walk: only its links are in it
        const char* stored; // the name stored; nullptr: any one of them
    };
    const Case cases[] = {
        {"link made after", {}, {"alias.htm"}, false, false, "page.htm"},
        {"link made before", {"alias.htm"}, {}, false, false, "page.htm"},
        {"links before and after",
         {"a1.htm", "z1.htm"},
         {"a2.htm", "z2.htm"},
         false,
         false,
         "page.htm"},
        {"hard link", {}, {}, true, false, nullptr},
        {"links to a file outside", {"a1.htm"}, {"z1.htm"}, false, true, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string root = dir / "site";
        const std::string page = c.outside ? dir / "elsewhere/page.htm" : root + "/page.htm";
        WriteFile(root + "/index.htm", "i");
        for (const std::string& link : c.linksBefore)
            std::filesystem::create_symlink(page, root + "/" + link);
        WriteFile(page, "<title>p</title>");
        for (const std::string& link : c.linksAfter)
            std::filesystem::create_symlink(page, root + "/" + link);
        if (c.hardLink) std::filesystem::create_hard_link(page, root + "/hard.htm");
        SourceWalk walk("", {});
        walk.CountFolder(root);
        auto paths = Paths(walk, root);
        std::erase(paths, "index.htm");
        ASSERT_EQ(paths.size(), 1u) << c.what;
        if (c.stored) {
            EXPECT_EQ(paths[0], c.stored) << c.what;
        }
        const size_t names =
            c.linksBefore.size() + c.linksAfter.size() + (c.hardLink ? 1 : 0) + (c.outside ? 0 : 1);
        EXPECT_EQ(walk.Skipped().size(), names - 1) << c.what;
        // Every other name is an alias of the stored file, and no name is both.
        const auto stored =
            std::find_if(walk.Files().begin(), walk.Files().end(),
                         [](const auto& f) { return !f.Path.ends_with("/index.htm"); });
        ASSERT_NE(stored, walk.Files().end()) << c.what;
        EXPECT_EQ(stored->Aliases.size(), names - 1) << c.what;
        EXPECT_THAT(stored->Aliases, Not(Contains(stored->Path))) << c.what;
        EXPECT_NO_THROW(walk.CheckNames()) << c.what;
    }
}

TEST(SourceWalk, CaseClashesAndLongPathsAreNamed) {
    TempDir dir;
    const std::string root = dir / "site";
    WriteFile(root + "/Index.htm", "1");
    WriteFile(root + "/index.htm", "2");
    WriteFile(root + "/Img/a.gif", "3");
    WriteFile(root + "/img/A.GIF", "4");
    const std::string longName = std::string(255 - root.size(), 'x') + ".htm";
    WriteFile(root + "/" + longName, "5");
    SourceWalk walk("", {});
    walk.CountFolder(root);
    try {
        walk.CheckNames();
        FAIL() << "no error";
    } catch (const CompileError& e) {
        const std::string message = e.what();
        EXPECT_THAT(message, HasSubstr("differ only in letter case"));
        EXPECT_THAT(message, HasSubstr("Index.htm"));
        EXPECT_THAT(message, HasSubstr("/index.htm"));
        EXPECT_THAT(message, HasSubstr("A.GIF"));
        EXPECT_THAT(message, HasSubstr("longer than 255 bytes"));
        EXPECT_THAT(message, HasSubstr(longName));
    }
}

TEST(SourceWalk, PathOfExactly255BytesIsAccepted) {
    TempDir dir;
    const std::string root = dir / "site";
    const std::string name = std::string(255 - root.size() - 1 - 4, 'y') + ".htm";
    WriteFile(root + "/" + name, "ok");
    SourceWalk walk("", {});
    walk.CountFolder(root);
    ASSERT_EQ(walk.Files().size(), 1u);
    EXPECT_EQ(walk.Files()[0].Path.size(), 255u);
    EXPECT_NO_THROW(walk.CheckNames());
}

TEST(SourceWalk, ProgressCanCancelTheCount) {
    TempDir dir;
    for (int i = 0; i < 5; ++i)
        WriteFile(dir / ("f" + std::to_string(i) + ".txt"), "x");
    size_t calls = 0;
    SourceWalk walk("", [&](const CompileProgress& p) {
        EXPECT_EQ(p.Stage, CompileStage::Preparing);
        return ++calls < 3;
    });
    EXPECT_THROW(walk.CountFolder(dir.path()), CompileCancelled);
    EXPECT_EQ(calls, 3u);
}

TEST(SourceWalk, UnlistableFolderIsAnError) {
    TempDir dir;
    EXPECT_THROW(SourceWalk("", {}).CountFolder(dir / "absent"), std::runtime_error);
    WriteFile(dir / "file.txt", "x");
    EXPECT_THROW(SourceWalk("", {}).CountFolder(dir / "file.txt"), std::runtime_error);
}

} // namespace
} // namespace fw::authoring
