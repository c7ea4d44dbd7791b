#include "AppTestUtil.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"
#include "search/SavedSearch.h"
#include "search/SearchTestBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace fw::search;
using fw::test::RunResult;

std::string Page(const std::string& title, const std::string& body) {
    std::string filler;
    for (int i = 0; i < 30; ++i)
        filler += "<p>some filler text " + std::to_string(i % 3) + "</p>\n";
    return "<html><head><title>" + title + "</title></head><body>" + filler + body +
           "</body></html>";
}

class SearchCommand : public ::testing::Test {
protected:
    void SetUp() override {
        book_ = testbook::WriteBook(dir_ / "book.exe",
                                    {
                                        {"index.htm", Page("Home &amp; away", "cat and dog")},
                                        {"sub/b.html", Page("B page", "only a cat")},
                                        {"c.htm", Page("C page", "a dog")},
                                        {"style.css", "cat dog"},
                                        {"d.htm", Page("Esc\x1B[31m &#155;1m", "cat")},
                                    });
    }

    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "search");
        return fw::test::RunProgram(args, dir_ / "registry.db", dir_.path());
    }

    fw::test::TempDir dir_;
    testbook::Book book_;
};

TEST_F(SearchCommand, PrintsHitsAndExitsLikeGrep) {
    const RunResult cats = Run({book_.path, "CAT"});
    EXPECT_EQ(cats.status, 0) << cats.err;
    EXPECT_EQ(cats.out, "index.htm\tHome & away\n"
                        "sub/b.html\tB page\n"
                        // Names and captions reach no terminal raw, nor do the C1
                        // controls that references can make (U+009B acts as ESC [).
                        "d.htm\tEsc\\x1B[31m \\xC2\\x9B1m\n");
    EXPECT_EQ(cats.err, "");

    const RunResult titles = Run({book_.path, "page", "--scope", "titles"});
    EXPECT_EQ(titles.status, 0) << titles.err;
    EXPECT_EQ(titles.out, "sub/b.html\tB page\nc.htm\tC page\n");

    const RunResult none = Run({book_.path, "horse"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");

    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {book_.path},
             {book_.path, "cat", "--scope", "body"},
             {book_.path, "cat", "--colour"},
             {dir_ / "missing.exe", "cat"},
             {dir_ / "registry.db", "cat"}, // no eBook
             {dir_.path(), "cat"},          // a folder
             {dir_ / "fifo", "cat"},        // nothing is waited for
         }) {
        const RunResult r = Run(bad);
        EXPECT_EQ(r.status, 2) << bad.back() << ": " << r.err;
        EXPECT_NE(r.err, "") << bad.back();
        EXPECT_EQ(r.out, "");
    }
    // A search text that begins with "--" follows "--".
    EXPECT_EQ(Run({book_.path, "--", "--cat"}).status, 1);
}

// A page and symbolic links to it in the source folder: stored once, found once (also
// in a search narrowed to hits naming every name), listed and extracted under every name.
TEST_F(SearchCommand, APageWithALinkToItIsFoundOnce) {
    fw::test::WriteFile(dir_ / "site/index.htm", Page("Home", "the only copy"));
    std::filesystem::create_symlink(dir_ / "site/index.htm", dir_ / "site/again.htm");
    std::filesystem::create_symlink("index.htm", dir_ / "site/zz-again.htm");
    const RunResult compile =
        fw::test::RunProgram({"compile", dir_ / "site/index.htm", "-o", dir_ / "linked.exe"},
                             dir_ / "registry.db", dir_.path());
    ASSERT_EQ(compile.status, 0) << compile.err;
    EXPECT_NE(compile.out.find("1 files"), std::string::npos) << compile.out;
    const RunResult r = Run({dir_ / "linked.exe", "only copy"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "index.htm\tHome\n");

    const fw::EBookContents book = fw::LoadEBook(dir_ / "linked.exe");
    SavedSearch every;
    every.EBookId = book.EBookId;
    for (const char* name : {"again.htm", "index.htm", "zz-again.htm"})
        every.Nodes.push_back({name, {fw::FoldCase(dir_ / ("site/" + std::string(name))), false}});
    SaveSavedSearchFile(dir_ / "every.fws", every);
    const RunResult narrowed = Run({dir_ / "linked.exe", "only copy", "--in", dir_ / "every.fws"});
    EXPECT_EQ(narrowed.status, 0) << narrowed.err;
    EXPECT_EQ(narrowed.out, "again.htm\tHome\n");

    const RunResult list =
        fw::test::RunProgram({"list", dir_ / "linked.exe"}, dir_ / "registry.db", dir_.path());
    ASSERT_EQ(list.status, 0) << list.err;
    const RunResult extract = fw::test::RunProgram({"extract", dir_ / "linked.exe", dir_ / "out"},
                                                   dir_ / "registry.db", dir_.path());
    EXPECT_EQ(extract.status, 0) << extract.err;
    for (const char* name : {"index.htm", "again.htm", "zz-again.htm"}) {
        EXPECT_NE(list.out.find(fw::FoldCase(dir_ / ("site/" + std::string(name)))),
                  std::string::npos)
            << list.out;
        EXPECT_EQ(fw::test::ReadText(dir_ / ("out/" + std::string(name))),
                  Page("Home", "the only copy"))
            << name;
    }
}

TEST_F(SearchCommand, SaveAndNarrow) {
    const std::string cats = dir_ / "cats.fws";
    const RunResult saved = Run({book_.path, "cat", "--save", cats});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const SavedSearch file = LoadSavedSearchFile(cats, book_.contents.EBookId);
    EXPECT_EQ(file.EBookId, book_.contents.EBookId);
    EXPECT_EQ(file.Caption, "cat");
    EXPECT_EQ(file.Description, "\xE6\x90\x9C\xE7\xB4\xA2: cat");
    ASSERT_EQ(file.Nodes.size(), 3u);
    EXPECT_EQ(file.Nodes[0].Caption, "Home & away");
    EXPECT_EQ(file.Nodes[0].Location.Url, testbook::NameOf("index.htm"));
    EXPECT_FALSE(file.Nodes[0].Location.IsFrameset);

    // Narrowed to the saved hits: only pages with both words, and the description nests.
    const std::string both = dir_ / "both.fws";
    const RunResult narrowed = Run({book_.path, "dog", "--in", cats, "--save", both});
    EXPECT_EQ(narrowed.status, 0) << narrowed.err;
    EXPECT_EQ(narrowed.out, "index.htm\tHome & away\n");
    const SavedSearch nested = LoadSavedSearchFile(both, book_.contents.EBookId);
    EXPECT_EQ(nested.Description, "\xE6\x90\x9C\xE7\xB4\xA2: dog (\xE6\x90\x9C\xE7\xB4\xA2: cat)");

    // A file written by hand in the layout narrows the same way.
    SavedSearch hand;
    hand.EBookId = book_.contents.EBookId;
    hand.Nodes = {{"x", {testbook::NameOf("c.htm"), false}}, {"y", {"/elsewhere/z.htm", false}}};
    const std::string handPath = dir_ / "hand.fws";
    SaveSavedSearchFile(handPath, hand);
    const RunResult dogs = Run({book_.path, "dog", "--in", handPath});
    EXPECT_EQ(dogs.status, 0) << dogs.err;
    EXPECT_EQ(dogs.out, "c.htm\tC page\n");
}

TEST_F(SearchCommand, RefusedSavedSearchesCreateNothing) {
    const testbook::Book other = testbook::WriteBook(
        dir_ / "other.exe", {{"a.htm", Page("A", "cat")}}, {}, testbook::TestId(0x40));
    const std::string foreign = dir_ / "foreign.fws";
    ASSERT_EQ(Run({other.path, "cat", "--save", foreign}).status, 0);

    const std::string out = dir_ / "out.fws";
    const RunResult refused = Run({book_.path, "cat", "--in", foreign, "--save", out});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("Saved Search File not saved by this presentation"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    std::vector<uint8_t> cut = fw::test::ReadFile(foreign);
    cut.resize(cut.size() - 3);
    const std::string damaged = dir_ / "damaged.fws";
    fw::test::WriteFile(damaged, cut);
    const RunResult truncated = Run({other.path, "cat", "--in", damaged, "--save", out});
    EXPECT_EQ(truncated.status, 2);
    EXPECT_NE(truncated.err.find(damaged), std::string::npos) << truncated.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    // The eBook itself is never the output.
    const auto before = fw::test::ReadFile(book_.path);
    EXPECT_EQ(Run({book_.path, "cat", "--save", book_.path}).status, 2);
    EXPECT_EQ(fw::test::ReadFile(book_.path), before);
}

TEST_F(SearchCommand, DamagedPageEndsWithAnError) {
    std::vector<testbook::Page> pages = {
        {"a.htm", Page("A", "cat")}, {"b.htm", Page("B", "cat")}, {"c.htm", Page("C", "cat")}};
    pages[1].damage = true;
    const testbook::Book book = testbook::WriteBook(dir_ / "damaged.exe", pages);
    const std::string out = dir_ / "out.fws";
    const RunResult r = Run({book.path, "cat", "--save", out});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "a.htm\tA\n"); // the hits before the damaged page
    EXPECT_NE(r.err.find(testbook::NameOf("b.htm")), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
