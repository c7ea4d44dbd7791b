#include "authoring/ExtractFolder.h"
#include "AuthoringTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fw::authoring {
namespace {

using fw::test::TempDir;

TEST(ExtractionSteps, NamesBecomePathsBelowTheFolder) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* root;
        Steps expected;
    };
    const Case cases[] = {
        {"/home/ann/site/index.htm", "/home/ann/site", {"index.htm"}},
        {"/home/ann/site/img/a.gif", "/home/Ann/Site/", {"img", "a.gif"}},
        {"c:\\site\\images\\a.gif", "c:\\site", {"images", "a.gif"}},
        {"c:\\other\\a.gif", "c:\\site", {"other", "a.gif"}},
        {"/srv/shared/s.css", "/home/ann/site", {"srv", "shared", "s.css"}},
        {"/home/ann/sitemap/x.htm", "/home/ann/site", {"home", "ann", "sitemap", "x.htm"}},
        {"/home/ann/site//./a.htm", "/home/ann/site", {"a.htm"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractionSteps(c.name, c.root), c.expected) << c.name;
}

TEST(ExtractionSteps, NamesLeavingTheFolderAreRefused) {
    using namespace std::string_literals;
    // A zero byte would cut "..\0x" to ".." where the path is used.
    for (const std::string& name :
         {"/home/ann/site/../../etc/passwd"s, "..\\evil.exe"s, "/.."s, "/"s, ""s, "c:"s,
          "/home/ann/site/a/../../b"s, "/home/ann/site/..\0x/evil"s, "/home/ann/site/a\x1b.htm"s,
          "/home/ann/site/a\n/b.htm"s})
        EXPECT_THROW(ExtractionSteps(name, "/home/ann/site"), std::runtime_error) << name;
}

// One file written whole: made, written, put in place.
void Write(ExtractionFolder& folder, const std::vector<std::string>& steps,
           const std::vector<uint8_t>& bytes) {
    OutputFile file = folder.Create(steps);
    file.Write(bytes);
    file.Commit();
}

TEST(ExtractFolder, WritesBelowTheFolderAndFollowsNoLink) {
    TempDir dir;
    const std::string out = dir / "out";
    ExtractionFolder folder(out);
    const std::vector<uint8_t> bytes = {'h', 'i'};
    Write(folder, {"a", "b", "c.txt"}, bytes);
    EXPECT_EQ(fw::test::ReadFile(out + "/a/b/c.txt"), bytes);

    // Links already in the folder lead nowhere outside.
    std::filesystem::create_directories(dir / "outside");
    std::filesystem::create_directory_symlink(dir / "outside", out + "/link");
    std::filesystem::create_symlink(dir / "outside/target.txt", out + "/file.txt");
    EXPECT_THROW(Write(folder, {"link", "x.txt"}, bytes), std::runtime_error);
    EXPECT_THROW(Write(folder, {"file.txt"}, bytes), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "outside"));
    EXPECT_THROW(Write(folder, {"..", "x.txt"}, bytes), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.txt"));
}

TEST(ExtractFolder, EachPathIsWrittenOnceAndOnlyAsAFileOfItsOwn) {
    TempDir dir;
    const std::string out = dir / "out";
    fw::test::WriteFile(dir / "outside/victim", "victim");
    fw::test::WriteFile(dir / "book", "the eBook being read");
    std::filesystem::create_directories(out + "/sub");
    std::filesystem::create_hard_link(dir / "outside/victim", out + "/linked.txt");
    std::filesystem::create_hard_link(dir / "book", out + "/book.exe");
    ASSERT_EQ(::mkfifo((out + "/pipe.txt").c_str(), 0600), 0);
    ExtractionFolder folder(out, {*IdentifyFile(dir / "book")});

    // Written in pieces, put in place on Commit.
    OutputFile file = folder.Create({"sub", "a.txt"});
    file.Write(std::vector<uint8_t>{'a', 'b'});
    file.Write(std::vector<uint8_t>{'c'});
    EXPECT_FALSE(std::filesystem::exists(out + "/sub/a.txt"));
    file.Commit();
    EXPECT_EQ(fw::test::ReadText(out + "/sub/a.txt"), "abc");
    // A second entry landing on a path already given out, in any letter case.
    EXPECT_THROW(folder.Create({"sub", "a.txt"}), std::runtime_error);
    EXPECT_THROW(folder.Create({"SUB", "A.txt"}), std::runtime_error);

    // A hard link is replaced as a name; the file behind it keeps its bytes.
    Write(folder, {"linked.txt"}, std::vector<uint8_t>{'n', 'e', 'w'});
    EXPECT_EQ(fw::test::ReadText(out + "/linked.txt"), "new");
    EXPECT_EQ(fw::test::ReadText(dir / "outside/victim"), "victim");
    // A FIFO is not opened (which would wait for a reader), the eBook not replaced.
    EXPECT_THROW(folder.Create({"pipe.txt"}), std::runtime_error);
    EXPECT_THROW(folder.Create({"book.exe"}), std::runtime_error);
    EXPECT_EQ(fw::test::ReadText(dir / "book"), "the eBook being read");
}

} // namespace
} // namespace fw::authoring
