// The compile report: every reference resolved as the viewer resolves it, each fault
// named once with its page, line and kind, and nothing on a clean site.
#include "authoring/CompileReport.h"
#include "AuthoringTestUtil.h"
#include "authoring/EBookWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace fw::authoring {
namespace {

using fw::test::ReadText;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CompileReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "driver", "stand-in driver");
        settings.PagePath = site + "/index.htm";
        settings.OutputFile = dir / "book";
        settings.DriverPath = dir / "driver";
    }
    void Site(const std::map<std::string, std::string>& files) {
        for (const auto& [name, data] : files)
            WriteFile(site + "/" + name, data);
    }
    // "page:line kind target" for every line of the report.
    std::vector<std::string> Lines() {
        report = CompileEBook(settings).Report;
        std::vector<std::string> lines;
        for (const ReportLine& line : report.Lines)
            lines.push_back(line.Page + ":" + std::to_string(line.Line) + " " +
                            std::string(KindName(line.Kind)) + " " + line.Target);
        return lines;
    }

    TempDir dir;
    std::string site = dir / "site";
    CompileSettings settings;
    CompileReport report;
};

// A site linked the ways the viewer resolves: relative, from the root (measured from the
// home page's folder), folders (their file named like the home page), queries, fragments,
// escapes and character references, style sheets' own folder, frames, a base, forms of
// the eBook, refreshes.
TEST_F(CompileReportTest, ACleanSiteReportsNothing) {
    Site({
        {"index.htm",
         "<html><head><link rel=stylesheet href=\"css/site.css\">\n"
         "<link rel=\"canonical\" href=\"https://example.org/index.htm\">\n"
         "<script src=\"js/app.js\"></script></head>\n"
         "<body background=\"img/bg.gif\">\n"
         "<a href=\"docs/\">docs</a> <a href=\"/docs/a.htm?x=1#top\">a</a>\n"
         "<a href=\"my%20page.htm\">sp</a> <a href=\"a&amp;b.htm\">amp</a>\n"
         "<a href=\"#top\">top</a> <a href=\"?sort=1\">again</a> <a href=\"\">self</a>\n"
         "<a href=\"mailto:ann@example.org\">mail</a> <img src=\"data:image/gif;base64,R0lG\">\n"
         "<a href=\"frames.htm\">frames</a> <a href=\"forms/order.htm\">order</a>\n"
         "<img srcset=\"img/bg.gif 1x, ./img/bg.gif 2x\">\n"
         "<script>var help = \"docs/b.htm\";</script></body></html>"},
        {"css/site.css", "@import 'more.css';\nbody { background: url(../img/bg.gif) }"},
        {"css/more.css", "h1 { background: url(\"/img/bg.gif\") }"},
        {"js/app.js", "var page = 'nowhere.htm';"}, // script files are not read
        {"img/bg.gif", "GIF89a"},
        {"docs/index.htm",
         "<a href=\"../index.htm\">up</a><a href=\"..\">up</a><a href=.>here</a>"},
        {"docs/a.htm", "<a href=\"./index.htm\">up</a>"},
        {"docs/b.htm", "<base href=\"../\"><a href=\"index.htm\">home</a>"},
        {"my page.htm", "<p>"},
        {"a&b.htm", "<meta http-equiv=refresh content=\"0; url=docs/a.htm\">"},
        {"frames.htm", "<frameset><frame src=\"docs/index.htm\"><frame src=menu.htm></frameset>"},
        {"menu.htm", "<p>"},
        {"forms/order.htm", "<form action=\"GENERATE?receipt.htm+thanks.htm\"><input></form>"},
        {"forms/receipt.htm", "<p>"},
        {"forms/thanks.htm", "<p>"},
    });
    EXPECT_THAT(Lines(),
                ElementsAre("forms/order.htm:1 form-action GENERATE?receipt.htm+thanks.htm"));
    EXPECT_EQ(report.Faults(), 0u);
    EXPECT_EQ(report.FilesRead, 13u);
}

TEST_F(CompileReportTest, EachFaultIsNamedWithItsPageLineAndKind) {
    Site({
        {"index.htm",
         "<a href=\"nothere.htm\">1</a>\n"                                   // missing
         "<a href=\"Sub/Page.htm\">2</a>\n"                                  // case
         "<img src=\"file:///home/ann/pic.gif\">\n"                          // absolute
         "<img src=\"C:\\pictures\\pic.gif\">\n"                             // absolute (drive)
         "<img src=\"/usr/share/pixmaps/pic.png\">\n"                        // absolute (root)
         "<a href=\"http://example.org/\">x</a>\n"                           // outside
         "<script src=\"//cdn.example.org/lib.js\"></script>\n"              // outside
         "<a href=\">setup.sh\">run</a> <a href=\"#FWBACK\">back</a>\n"      // listed
         "<a href=\"sub/page.htm\">ok</a> <a href=\"/nothere2.htm\">3</a>\n" // missing
         "<img src=\"d|/old/pic.gif\">"},                                    // absolute (drive)
        {"sub/page.htm", "<form action=\"GENERATE?receipt.htm+gone.htm\"></form>\n"
                         "<link rel=stylesheet href=\"../style.css\">"},
        {"sub/receipt.htm", "<p>"},
        {"style.css", "\n\nbody { background: url(images/missing.png) }"},
        {"orphan.htm", "<a href=\"index.htm\">home</a>"},
    });
    EXPECT_THAT(
        Lines(),
        ElementsAre("index.htm:1 missing nothere.htm", "index.htm:2 case Sub/Page.htm",
                    "index.htm:3 absolute file:///home/ann/pic.gif",
                    "index.htm:4 absolute C:\\pictures\\pic.gif",
                    "index.htm:5 absolute /usr/share/pixmaps/pic.png",
                    "index.htm:6 outside http://example.org/",
                    "index.htm:7 outside //cdn.example.org/lib.js", "index.htm:8 program >setup.sh",
                    "index.htm:8 special #FWBACK", "index.htm:9 missing /nothere2.htm",
                    "index.htm:10 absolute d|/old/pic.gif",
                    "style.css:3 missing images/missing.png",
                    "sub/page.htm:1 form-action GENERATE?receipt.htm+gone.htm",
                    "sub/page.htm:1 missing gone.htm", "orphan.htm:0 unreached orphan.htm"));
    EXPECT_EQ(report.Faults(), 12u);
    EXPECT_EQ(report.Count(ReportKind::Absolute), 4u);
    EXPECT_EQ(report.Count(ReportKind::FormAction), 1u);
}

// A link works in the eBook when any stored name matches it without regard to case; the
// letters of the folder part count as much as those of the name.
TEST_F(CompileReportTest, LetterCaseIsComparedOverTheWholePath) {
    Site({
        {"index.htm", "<a href=\"Docs/a.htm\">1</a><a href=\"docs/A.HTM\">2</a>"
                      "<a href=\"docs/a.htm\">3</a><img src=\"/DOCS/pic.gif\">"},
        {"docs/a.htm", "<p>"},
        {"docs/pic.gif", "GIF"},
    });
    EXPECT_THAT(Lines(), ElementsAre("index.htm:1 case Docs/a.htm", "index.htm:1 case docs/A.HTM",
                                     "index.htm:1 case /DOCS/pic.gif"));
}

// Pages reached only through frames, refreshes, forms or script literals are reached; a
// page only a style sheet or a picture names, or only an unreached page links, is not.
TEST_F(CompileReportTest, UnreachedPagesAreThoseNoPathLeadsToFromTheHomePage) {
    Site({
        {"index.htm", "<iframe src=\"framed.htm\"></iframe><img src=\"picture.htm\">"},
        {"framed.htm", "<meta http-equiv=refresh content=\"1;URL=refreshed.htm\">"},
        {"refreshed.htm", "<form action=\"STACK?k+next.htm\"></form>"},
        {"next.htm", "<script>go(\"scripted.htm\")</script>"},
        {"scripted.htm", "<p>"},
        {"picture.htm", "<p>"},
        {"island.htm", "<a href=\"island2.htm\">x</a>"},
        {"island2.htm", "<a href=\"island.htm\">x</a>"},
    });
    const std::vector<std::string> lines = Lines();
    EXPECT_THAT(lines, ElementsAre("refreshed.htm:1 form-action STACK?k+next.htm",
                                   "island.htm:0 unreached island.htm",
                                   "island2.htm:0 unreached island2.htm",
                                   "picture.htm:0 unreached picture.htm"));
}

TEST_F(CompileReportTest, TheJsonReportListsEveryLine) {
    Site({{"index.htm", "<a href=\"say \\&quot;hi&quot;.htm\">1</a>\n<a href=\"#FWEXIT\">x</a>"}});
    report = CompileEBook(settings).Report;
    EXPECT_EQ(ReportJson(report),
              "[\n"
              "  {\"page\": \"index.htm\", \"line\": 1, \"kind\": \"missing\", \"target\": \"say "
              "\\\\\\\"hi\\\".htm\"},\n"
              "  {\"page\": \"index.htm\", \"line\": 2, \"kind\": \"special\", \"target\": "
              "\"#FWEXIT\"}\n"
              "]\n");
    WriteReportJson(dir / "report.json", report, {});
    EXPECT_EQ(ReadText(dir / "report.json"), ReportJson(report));
    EXPECT_EQ(ReportJson(CompileReport{}), "[]\n");
}

// A page in GBK names a file by its characters; the file's name is UTF-8, as the engine
// asks for it.
TEST_F(CompileReportTest, LinksOfAPageInAnotherCharacterSetAreReadAsItsCharacters) {
    Site({
        {"index.htm", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
                      "<a href=\"\xD6\xD0\xCE\xC4.htm\">1</a>"},
        {"\xE4\xB8\xAD\xE6\x96\x87.htm", "<p>"},
    });
    EXPECT_THAT(Lines(), IsEmpty());
}

} // namespace
} // namespace fw::authoring
