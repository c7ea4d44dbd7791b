// A kept location (a favorite's data, a history entry's URL) opens again only as a page of
// the eBook or as the outside page it was.
#include "ShellTestSupport.h"

#include "shell/explorer/KeptLocation.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/WindowServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fw::shell::test {
namespace {

using Kind = KeptTarget::Kind;

// A small eBook presented and served, as a window's start leaves it (no window).
struct Presented {
    explicit Presented(const std::string& path) : book(RunningProgram{path, {}}), server(book) {}
    KeptTarget Decide(std::string_view location) const {
        return DecideKeptLocation(location, book, server.Server());
    }
    PresentedBook book;
    WindowServer server;
};

std::unique_ptr<Presented> Present(const std::string& name, bool allowExternal) {
    TestEBookSpec spec;
    spec.files = {{"/src/site/index.htm", "<title>Home</title>"},
                  {"/src/site/a.htm", "<title>A</title>"},
                  {"/src/site/docs/manual.pdf", "%PDF-1.4 stand-in"}};
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.options.AllowExternal = allowExternal;
    spec.id = NextEBookId();
    const std::string folder = TestFolder() + "/" + name;
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/book.ebook";
    WriteTestEBook(path, spec);
    std::ofstream(folder + "/beside.htm") << "<title>Beside</title>";
    auto presented = std::make_unique<Presented>(path);
    EXPECT_TRUE(presented->book.DecideMode(path));
    presented->book.Present(path);
    presented->server.ServeBook();
    return presented;
}

TEST(KeptLocation, OnlyAPageOfTheEBookOrAWebAddressOpens) {
    const auto presented = Present("kept", false);
    struct Case {
        const char* location;
        Kind kind;
        const char* target; // for the kinds that open
    } cases[] = {
        {"/src/site/a.htm", Kind::Page, "/src/site/a.htm"},
        {"/src/site/a.htm?x=1#top", Kind::Page, "/src/site/a.htm?x=1#top"},
        {"fv32pp:/src/site/a.htm", Kind::Page, "/src/site/a.htm"}, // a history entry's URL
        {"/SRC/Site/A.HTM", Kind::Page, "/SRC/Site/A.HTM"},
        {"https://example.org/a?b=1", Kind::Web, "https://example.org/a?b=1"},
        // A special link names a command of the window, not a page.
        {"/src/site/a.htm#FWEXIT", Kind::Refused, ""},
        {"fv32pp:/src/site/a.htm#FWADDTOFAVORITES", Kind::Refused, ""},
        // Program links, however the marker is written.
        {">run.sh one", Kind::Refused, ""},
        {"/src/site/>run.sh", Kind::Refused, ""},
        {"/src/site/%3Erun.sh", Kind::Refused, ""},
        {"/src/site/%3erun.cgi", Kind::Refused, ""},
        // A stored document for another program is no page the window showed.
        {"/src/site/docs/manual.pdf", Kind::Refused, ""},
        // Not in the eBook.
        {"/src/site/missing.htm", Kind::Refused, ""},
        {"/etc/passwd", Kind::Refused, ""},
        {"/src/site/../../etc/passwd", Kind::Refused, ""},
        {"//example.org/a.htm", Kind::Refused, ""},
        {"/src/site/beside.htm", Kind::Refused, ""}, // the eBook allows no files beside it
        // Other schemes.
        {"javascript:alert(1)", Kind::Refused, ""},
        {"file:///etc/passwd", Kind::Refused, ""},
        {"mailto:ann@example.org", Kind::Refused, ""},
        {"", Kind::Refused, ""},
    };
    for (const Case& c : cases) {
        const KeptTarget decided = presented->Decide(c.location);
        EXPECT_EQ(decided.kind, c.kind) << c.location;
        if (c.kind != Kind::Refused) {
            EXPECT_EQ(decided.target, c.target) << c.location;
        }
    }
}

TEST(KeptLocation, AFileBesideTheEBookOpensWhereTheEBookAllowsThem) {
    const auto presented = Present("kept-beside", true);
    EXPECT_EQ(presented->Decide("/src/site/beside.htm").kind, Kind::Page);
    EXPECT_EQ(presented->Decide("/src/site/book.ebook/../../x.htm").kind, Kind::Refused);
    EXPECT_EQ(presented->Decide("/src/site/%3Ebeside.htm").kind, Kind::Refused);
    // Never a hidden file there, whatever a favorite says.
    const std::string folder = TestFolder() + "/kept-beside";
    std::filesystem::create_directories(folder + "/.ssh");
    std::ofstream(folder + "/.ssh/id_rsa") << "secret key";
    EXPECT_EQ(presented->Decide("/src/site/.ssh/id_rsa").kind, Kind::Refused);
}

} // namespace
} // namespace fw::shell::test
