// Publishing, run as the program: the compile report on the terminal and as JSON,
// --strict, signing keys, signed eBooks and what check says of them.
#include "AppTestUtil.h"
#include "core/EBookFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>

namespace fw {
namespace {

using fw::test::ReadFile;
using fw::test::ReadText;
using fw::test::RunProgram;
using fw::test::RunResult;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kDemo = std::string(FW_SOURCE_DIR) + "/examples/demo";
const std::regex kFingerprint("([A-Z2-7]{4}-){12}[A-Z2-7]{4}");

class PublishTest : public ::testing::Test {
protected:
    RunResult Run(const std::vector<std::string>& args) {
        return RunProgram(args, registry, scratch.path());
    }
    // The fingerprint a command printed.
    static std::string Fingerprint(const std::string& out) {
        std::smatch match;
        return std::regex_search(out, match, kFingerprint) ? match.str() : std::string();
    }

    TempDir dir;
    TempDir scratch;
    std::string registry = scratch / "registry.db";
};

TEST_F(PublishTest, TheReportIsSummedUpAndWrittenAsJson) {
    WriteFile(dir / "site/index.htm", "<a href=\"gone.htm\">1</a>\n<a href=\"Other.htm\">2</a>\n"
                                      "<img src=\"https://example.org/p.png\">\n"
                                      "<a href=\"#FWEXIT\">end</a>");
    WriteFile(dir / "site/other.htm", "<p>");
    WriteFile(dir / "site/lost.htm", "<p>");
    const std::string json = dir / "report.json";
    RunResult r = Run({"compile", dir / "site/index.htm", "-o", dir / "book", "--report", json});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("1 missing, 1 case, 0 absolute, 1 outside, 1 unreached, "
                                 "0 program, 1 special, 0 form-action"));
    EXPECT_THAT(r.out, HasSubstr("  index.htm:1: missing: gone.htm\n"));
    EXPECT_THAT(r.out, HasSubstr("  index.htm:2: case: Other.htm\n"));
    EXPECT_THAT(r.out, HasSubstr("  lost.htm:0: unreached: lost.htm\n"));
    // Listed kinds are counted, not printed as faults.
    EXPECT_THAT(r.out, Not(HasSubstr("#FWEXIT")));
    EXPECT_EQ(ReadText(json),
              "[\n"
              "  {\"page\": \"index.htm\", \"line\": 1, \"kind\": \"missing\", \"target\": "
              "\"gone.htm\"},\n"
              "  {\"page\": \"index.htm\", \"line\": 2, \"kind\": \"case\", \"target\": "
              "\"Other.htm\"},\n"
              "  {\"page\": \"index.htm\", \"line\": 3, \"kind\": \"outside\", \"target\": "
              "\"https://example.org/p.png\"},\n"
              "  {\"page\": \"index.htm\", \"line\": 4, \"kind\": \"special\", \"target\": "
              "\"#FWEXIT\"},\n"
              "  {\"page\": \"lost.htm\", \"line\": 0, \"kind\": \"unreached\", \"target\": "
              "\"lost.htm\"}\n"
              "]\n");

    // --strict: the eBook is written, the status says there are faults.
    std::filesystem::remove(dir / "book");
    r = Run({"compile", dir / "site/index.htm", "-o", dir / "book", "--strict"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "book"));

    // The report may not replace a file the compile reads, nor its eBook.
    r = Run({"compile", dir / "site/index.htm", "-o", dir / "book", "--report",
             dir / "site/other.htm"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(ReadText(dir / "site/other.htm"), "<p>");
}

TEST_F(PublishTest, TheDemoIsCleanAndStrictPassesIt) {
    RunResult r = Run({"compile", kDemo + "/index.htm", "-o", dir / "demo", "--strict", "--report",
                       dir / "demo.json"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("0 missing, 0 case, 0 absolute, 0 outside, 0 unreached"));
    EXPECT_THAT(ReadText(dir / "demo.json"), Not(HasSubstr("\"missing\"")));
}

TEST_F(PublishTest, ASignedEBookChecksAsSignedAndAnyChangedByteFails) {
    const std::string key = dir / "keys/author.key";
    std::filesystem::create_directories(dir / "keys");
    RunResult r = Run({"key", "new", key});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string fingerprint = Fingerprint(r.out);
    ASSERT_FALSE(fingerprint.empty()) << r.out;
    struct stat st {};
    ASSERT_EQ(::stat(key.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // The secret never reaches the terminal: the output is the name and the fingerprint.
    EXPECT_EQ(r.out, key + ": new signing key\nfingerprint " + fingerprint + "\n");
    r = Run({"key", "show", key});
    EXPECT_EQ(r.out, "fingerprint " + fingerprint + "\n");
    // A key is never replaced.
    r = Run({"key", "new", key});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Run({"key", "show", key}).out, "fingerprint " + fingerprint + "\n");

    const std::string book = dir / "book";
    r = Run({"compile", kDemo + "/index.htm", "-o", book, "--sign", key});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("signed by " + fingerprint));
    r = Run({"check", book});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("signed by " + fingerprint + "\n"));
    EXPECT_THAT(r.out, HasSubstr("all verified"));

    const std::vector<uint8_t> good = ReadFile(book);
    const EBookContents contents = LoadEBook(book);
    const uint64_t firstFile = uint64_t(contents.Catalog[0].Def.FileOffset);
    struct Case {
        const char* what;
        uint64_t offset;
    } cases[] = {
        {"the program", 1000},
        {"the signature block", firstFile - 50},
        {"a stored file", uint64_t(contents.Catalog[3].Def.FileOffset) + 1},
        {"the catalog", uint64_t(contents.CatalogOffset) + 60},
        {"the options record", good.size() - 8 - 16 - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        bytes[c.offset] ^= 0x01;
        WriteFile(dir / "changed", bytes);
        r = Run({"check", dir / "changed"});
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr("signed by")));
    }

    // Unsigned, and an eBook of the layout before signing: not signed, and sound.
    r = Run({"compile", kDemo + "/index.htm", "-o", dir / "plain"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Run({"check", dir / "plain"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("not signed\n"));

    // A key that is no key stops the compile before anything is written.
    WriteFile(dir / "bad.key", "not a key");
    r = Run({"compile", kDemo + "/index.htm", "-o", dir / "bad", "--sign", dir / "bad.key"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("no signing key file"));
    EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
}

} // namespace
} // namespace fw
