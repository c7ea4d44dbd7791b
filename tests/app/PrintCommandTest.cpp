// folioweaver print: one stored page printed to a PDF file without a display.
#include "AppTestUtil.h"
#include "common/PdfText.h"
#include "common/TestEBook.h"
#include "compress/StreamHeader.h"

#include "core/Registry.h"
#include "reader/PageSetup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fw::test {
namespace {

// A page long enough for several printed pages, each of its lines numbered.
std::string LongPage(const std::string& head, int lines) {
    std::string page =
        "<html><head><meta charset=utf-8><title>Long</title>" + head + "</head><body>";
    for (int i = 0; i < lines; ++i)
        page += "<p>Content line " + std::to_string(i) + " here</p>";
    return page + "</body></html>";
}

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override { registry_ = dir_ + "/registry.db"; }

    std::string WriteEBook(const std::vector<TestStoredFile>& files) {
        TestEBookSpec spec;
        spec.files = files;
        spec.tail.SourceRoot = dir_ + "/site";
        const std::string path = dir_ + "/book.ebook";
        WriteTestEBook(path, spec);
        return path;
    }

    RunResult Print(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"print"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all, registry_, dir_);
    }

    // The names in the folder of the output besides the ones the test made.
    std::vector<std::string> Leftovers(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != "book.ebook" && name != "registry.db" && name != "stdout" &&
                name != "stderr" && name.rfind("registry.db-", 0) != 0)
                names.push_back(name);
        }
        return names;
    }

    TempDir temp_;
    std::string dir_ = temp_.path();
    std::string registry_;
};

// Every printed page has the page's header at the top and its footer at the bottom, and
// no line of the content is lost under them. The texts print as they are written: markup
// and format codes of the texts are text.
TEST_F(PrintCommand, HeaderAndFooterOnEveryPageOverNoContent) {
    constexpr int kLines = 140;
    const std::string head =
        "<meta name='folioweaverprintheader' content='Receipt &lt;b&gt;%s&amp;w&lt;/b&gt;'>"
        "<META NAME='FOLIOWEAVERPRINTFOOTER' CONTENT='Seite 页脚'>";
    const std::string ebook =
        WriteEBook({{.name = dir_ + "/site/long.htm", .content = LongPage(head, kLines)}});
    const std::string pdf = dir_ + "/out.pdf";
    const RunResult run = Print({ebook, "long.htm", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    const int pages = PdfPageCount(pdf);
    ASSERT_GE(pages, 3);
    std::string all;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PdfPageText(pdf, page);
        EXPECT_NE(text.find("Receipt <b>%s&w</b>"), std::string::npos) << page << "\n" << text;
        EXPECT_NE(text.find("Seite 页脚"), std::string::npos) << page << "\n" << text;
        // The header stands above every line of the content and the footer below: they
        // cover none of it.
        double header = -1, footer = -1, top = 1e9, bottom = -1;
        for (const PdfWord& word : PdfPageWords(pdf, page)) {
            if (word.text == "Receipt") header = word.bottom;
            if (word.text == "Seite") footer = word.top;
            if (word.text == "Content") {
                top = std::min(top, word.top);
                bottom = std::max(bottom, word.bottom);
            }
        }
        EXPECT_GT(header, 0) << page;
        EXPECT_LT(header, top) << page;
        EXPECT_GT(footer, bottom) << page;
        all += text;
    }
    for (int i = 0; i < kLines; ++i)
        EXPECT_NE(all.find("Content line " + std::to_string(i) + " here"), std::string::npos) << i;
    EXPECT_EQ(Leftovers(dir_), std::vector<std::string>{"out.pdf"});
}

// The paper, orientation and margins of the reader's saved page setup; a page without a
// header or footer prints without them.
TEST_F(PrintCommand, PrintsOnTheSavedPaper) {
    {
        Registry registry(registry_);
        reader::PageSetup setup;
        setup.paper = "Letter";
        setup.landscape = true;
        reader::SavePageSetup(registry, setup);
    }
    const std::string ebook =
        WriteEBook({{.name = dir_ + "/site/plain.htm", .content = LongPage("", 3)}});
    const std::string pdf = dir_ + "/plain.pdf";
    const RunResult run = Print({ebook, dir_ + "/site/plain.htm", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PdfInfo(pdf, "Page size").substr(0, 10), "792 x 612 ") << PdfInfo(pdf, "Page size");
    EXPECT_NE(PdfPageText(pdf, 1).find("Content line 2 here"), std::string::npos);
}

// No one answers a page's dialogs when the command prints it: the page gets them answered
// (alert closed, confirm and prompt cancelled) and prints.
TEST_F(PrintCommand, APageThatAsksPrintsWithoutAsking) {
    const std::string ebook = WriteEBook(
        {{.name = dir_ + "/site/asks.htm",
          .content = "<html><head><title>Asks</title></head><body><p>Before</p><script>"
                     "alert('Printing'); document.write('<p>asked ' + confirm('Sure?') + ' ' +"
                     " prompt('Name?', 'Ann') + '</p>');</script></body></html>"}});
    const std::string pdf = dir_ + "/asks.pdf";
    const RunResult run = Print({ebook, "asks.htm", "-o", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(PdfPageText(pdf, 1).find("asked false null"), std::string::npos)
        << PdfPageText(pdf, 1);
}

// A page that is not there, an output that cannot be written, an output that is the eBook:
// a clear error, status 1, and no PDF (an earlier file at the target is left as it was).
TEST_F(PrintCommand, ErrorsLeaveNoPdf) {
    const std::string ebook =
        WriteEBook({{.name = dir_ + "/site/index.htm", .content = LongPage("", 2)}});
    WriteFile(dir_ + "/earlier.pdf", "earlier");
    std::filesystem::create_directory(dir_ + "/folder.pdf");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{ebook, "missing.htm", "-o", dir_ + "/earlier.pdf"}, "no stored page missing.htm"},
        {{ebook, "index.htm", "-o", dir_ + "/no/such/folder/out.pdf"}, "no/such/folder"},
        {{ebook, "index.htm", "-o", dir_ + "/folder.pdf"}, "folder.pdf"},
        {{ebook, "index.htm", "-o", ebook}, "book.ebook"},
        {{dir_ + "/none.ebook", "index.htm", "-o", dir_ + "/earlier.pdf"}, "none.ebook"},
    };
    for (const Case& c : cases) {
        const RunResult run = Print(c.args);
        EXPECT_EQ(run.status, 1) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find("folioweaver print: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(ReadText(dir_ + "/earlier.pdf"), "earlier");
        std::vector<std::string> left = Leftovers(dir_);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"earlier.pdf", "folder.pdf"})) << c.message;
    }
    EXPECT_EQ(Print({ebook, "index.htm"}).status, 2);
}

// A page larger than the program shows is refused with a message, before any of it is
// expanded (its stored item claims 2,000,000,000 bytes).
TEST_F(PrintCommand, APageLargerThanTheProgramShowsIsRefused) {
    compress::StreamHeader header;
    header.CompressID = {'L', 'H', '5'};
    header.uncompressedSize = 2000000000;
    const auto head = header.Encode();
    TestStoredFile huge{.name = dir_ + "/site/huge.htm",
                        .content = std::string(head.begin(), head.end()) + std::string(64, '\0')};
    huge.storedAsGiven = true;
    const std::string ebook = WriteEBook({huge});
    const RunResult run = Print({ebook, "huge.htm", "-o", dir_ + "/huge.pdf"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("2000000000 bytes long, more than the program shows"), std::string::npos)
        << run.err;
    EXPECT_TRUE(Leftovers(dir_).empty());
}

} // namespace
} // namespace fw::test
