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

TEST(ExtractFolder, WritesBelowTheFolderAndFollowsNoLink) {
    TempDir dir;
    const std::string out = dir / "out";
    TExtractFolder folder(out);
    const std::vector<uint8_t> bytes = {'h', 'i'};
    folder.Write({"a", "b", "c.txt"}, bytes);
    EXPECT_EQ(fw::test::ReadFile(out + "/a/b/c.txt"), bytes);

    // Links already in the folder lead nowhere outside.
    std::filesystem::create_directories(dir / "outside");
    std::filesystem::create_directory_symlink(dir / "outside", out + "/link");
    std::filesystem::create_symlink(dir / "outside/target.txt", out + "/file.txt");
    EXPECT_THROW(folder.Write({"link", "x.txt"}, bytes), std::runtime_error);
    EXPECT_THROW(folder.Write({"file.txt"}, bytes), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "outside"));
    EXPECT_THROW(folder.Write({"..", "x.txt"}, bytes), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.txt"));
}

} // namespace
} // namespace fw::authoring
