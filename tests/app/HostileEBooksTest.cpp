// extract, cat and check on eBooks made to attack them: names that the file system or the
// terminal read differently from a check of their bytes, names given twice, and targets
// that are not what they seem.
#include "AppTestUtil.h"
#include "content/TestEBook.h"
#include "core/EBookFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/sysmacros.h>

namespace fw {
namespace {

using namespace std::string_literals;
using fw::content::testing::StoredFile;
using fw::test::ReadText;
using fw::test::RunResult;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

class HostileEBooks : public ::testing::Test {
protected:
    RunResult Run(const std::vector<std::string>& args, const std::string& shell = "") {
        return fw::test::RunProgram(args, scratch / "registry.db", scratch.path(), shell);
    }
    // An eBook of the given names and contents (stored plain), with the source folder
    // `root`.
    std::string Book(const std::vector<std::pair<std::string, std::string>>& files,
                     const std::string& root = "/site") {
        std::vector<StoredFile> stored;
        for (const auto& [name, content] : files)
            stored.push_back({name, content, false});
        const std::string path = dir / "book";
        fw::content::testing::WriteEBook(path, stored, root);
        return path;
    }
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool HasControlBytes(const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F;
        });
    }

    TempDir dir;
    TempDir scratch;
};

TEST_F(HostileEBooks, ExtractRefusesNamesHoldingControlBytes) {
    // "..\0x" passes a check of its steps, and is ".." once the zero byte cuts the path.
    const std::string book = Book({{"/site/ok.htm", "ok"},
                                   {"/site/..\0x/escaped.txt"s, "escaped"},
                                   {"/site/sub/..\0/up.txt"s, "up"},
                                   {"/site/title\x1b]0;owned\x07.htm", "title"},
                                   {"/site/tab\there.htm", "tab"}});
    std::filesystem::create_directories(dir / "x");
    const RunResult r = Run({"extract", book, dir / "x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("/site/..\\x00x/escaped.txt: refused"));
    EXPECT_THAT(r.err, HasSubstr("/site/sub/..\\x00/up.txt: refused"));
    EXPECT_THAT(r.err, HasSubstr("/site/title\\x1B]0;owned\\x07.htm: refused"));
    EXPECT_THAT(r.err, HasSubstr("/site/tab\\x09here.htm: refused"));
    EXPECT_FALSE(HasControlBytes(r.err)) << r.err;
    EXPECT_THAT(r.out, HasSubstr("extracted 1 of 5"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"book", "x"}));
    EXPECT_EQ(Names(dir / "x"), std::vector<std::string>{"ok.htm"});

    // check reports them (no reader can reach them), cat and the catalog find none.
    const RunResult c = Run({"check", book});
    EXPECT_EQ(c.status, 1);
    EXPECT_THAT(c.err, HasSubstr("/site/..\\x00x/escaped.txt: unreachable: the name holds "
                                 "control bytes"));
    EXPECT_FALSE(HasControlBytes(c.err)) << c.err;
    EXPECT_THAT(c.out, HasSubstr("4 of 5 items failed"));
    const RunResult t = Run({"cat", book, "/site/tab\there.htm"});
    EXPECT_EQ(t.status, 1);
    EXPECT_THAT(t.err, HasSubstr("no stored file /site/tab\\x09here.htm"));
    EXPECT_EQ(t.out, "");
}

TEST_F(HostileEBooks, OfTwoEqualNamesTheFirstIsTheFileEverywhere) {
    // Equal under the catalog's rule (letter case, "\" for "/"), or landing on one path
    // below DIR (one inside the source folder, one outside it).
    const std::string book = Book({{"/site/a.htm", "first a"},
                                   {"/site/A.HTM", "second a"},
                                   {"\\site\\a.htm", "third a"},
                                   {"/site/b.htm", "first b"},
                                   {"/b.htm", "second b"}});
    const RunResult r = Run({"extract", book, dir / "x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadText(dir / "x/a.htm"), "first a");
    EXPECT_EQ(ReadText(dir / "x/b.htm"), "first b");
    EXPECT_EQ(Names(dir / "x"), (std::vector<std::string>{"a.htm", "b.htm"}));
    EXPECT_THAT(r.err, HasSubstr("/site/a.htm: refused: entry 1 has the same name"));
    EXPECT_THAT(r.err, HasSubstr("\\site\\a.htm: refused: entry 1 has the same name"));
    EXPECT_THAT(r.err, HasSubstr("/b.htm: refused: an earlier entry was extracted to b.htm"));
    EXPECT_THAT(r.out, HasSubstr("extracted 2 of 5"));

    EXPECT_EQ(Run({"cat", book, "a.htm"}).out, "first a");
    EXPECT_EQ(Run({"cat", book, "/SITE/A.htm"}).out, "first a");
    const RunResult c = Run({"check", book});
    EXPECT_EQ(c.status, 1);
    EXPECT_THAT(c.err, HasSubstr("/site/a.htm: unreachable: entry 1 has the same name"));
}

TEST_F(HostileEBooks, MessagesShowNamesOnlyEscaped) {
    // The second entry's offset is damaged, so every command stops reading the catalog
    // with a message that names the entry.
    const std::string name = "/site/\x1b[31mred\x1b]0;owned\x07.htm";
    const std::string book = Book({{"/site/a.htm", "a"}, {name, "b"}});
    auto bytes = fw::test::ReadFile(book);
    const EBookContents contents = LoadEBook(book);
    const size_t firstEntry = 4 + "/site/a.htm"s.size() + 4 + 4 + 4 + 4 + 3;
    const size_t secondOffset = size_t(contents.CatalogOffset) + 4 + firstEntry + 4 + name.size();
    bytes[secondOffset] ^= 0x40;
    WriteFile(book, bytes);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"cat", book, "a.htm"}, {"check", book}, {"extract", book, dir / "x"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("catalog entry 2 (/site/\\x1B[31mred\\x1B]0;owned\\x07.htm)"))
            << args[0];
        EXPECT_FALSE(HasControlBytes(r.err)) << args[0] << ": " << r.err;
    }
}

TEST_F(HostileEBooks, ExtractWritesNothingThroughWhatSitsAtATarget) {
    const std::string book = Book({{"/site/linked.txt", "extracted"},
                                   {"/site/pipe.txt", "extracted"},
                                   {"/site/device.txt", "extracted"},
                                   {"/site/book", "extracted"},
                                   {"/site/plain.txt", "extracted"}});
    const std::string x = dir / "x";
    WriteFile(dir / "outside/victim", "victim");
    WriteFile(x + "/plain.txt", "earlier");
    std::filesystem::create_hard_link(dir / "outside/victim", x + "/linked.txt");
    ASSERT_EQ(::mkfifo((x + "/pipe.txt").c_str(), 0600), 0);
    const bool device = ::mknod((x + "/device.txt").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    // The eBook itself lies at one of the targets.
    std::filesystem::rename(book, x + "/book");
    const auto before = fw::test::ReadFile(x + "/book");

    const RunResult r = Run({"extract", x + "/book", x});
    EXPECT_EQ(r.status, 1); // and no hang on the FIFO
    EXPECT_THAT(r.err, HasSubstr("pipe.txt: it is a FIFO"));
    if (device) {
        EXPECT_THAT(r.err, HasSubstr("device.txt: it is a device"));
    }
    EXPECT_THAT(r.err, HasSubstr("book: it is also one of the files being read"));
    EXPECT_EQ(fw::test::ReadFile(x + "/book"), before);
    EXPECT_EQ(ReadText(dir / "outside/victim"), "victim");
    EXPECT_EQ(ReadText(x + "/linked.txt"), "extracted");
    EXPECT_EQ(ReadText(x + "/plain.txt"), "extracted");
    EXPECT_EQ(Names(x).size(), device ? 5u : 4u); // no temporary file left
}

TEST_F(HostileEBooks, AFailedWriteKeepsTheEarlierFile) {
    // A file of 4 KB cannot be written under a limit of 512 bytes per file, as on a full
    // disk; the earlier file at its path stays whole.
    const std::string book = Book({{"/site/big.txt", std::string(4096, 'b')}});
    WriteFile(dir / "x/big.txt", "earlier");
    const RunResult r = Run({"extract", book, dir / "x"}, "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("big.txt"));
    EXPECT_EQ(ReadText(dir / "x/big.txt"), "earlier");
    EXPECT_EQ(Names(dir / "x"), std::vector<std::string>{"big.txt"});
}

} // namespace
} // namespace fw
