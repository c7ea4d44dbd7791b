// The viewer's side of hostile catalog names: a name holding a control byte is never
// served, and of two equal names the first is the file, as in cat and extract.
#include "content/ContentServer.h"
#include "core/ReadOnlyFile.h"

#include "TestEBook.h"

#include <gtest/gtest.h>

namespace fw::content {
namespace {

using namespace fw::content::testing;

TEST(HostileNames, TheViewerServesNoUnusableNameAndTheFirstOfTwins) {
    ScratchFolder folder;
    const std::string ebook = folder.Write("site.fwb", "");
    const EBookContents contents = WriteEBook(ebook,
                                              {{"/site/index.htm", "home", false},
                                               {"/site/a\x01.htm", "control byte", false},
                                               {"/site/b\x1b.htm", "escape", false},
                                               {"/site/twin.htm", "first", false},
                                               {"/SITE/TWIN.HTM", "second", false}},
                                              "/site");
    ContentServer server;
    EBookSource source;
    source.file = ReadOnlyFile::Open(ebook);
    source.catalog = std::make_shared<const Catalog>(contents.Catalog);
    source.sourceRoot = contents.Tail.SourceRoot;
    server.ServeEBook(std::move(source));
    server.SetCurrentDocument("/site/index.htm");

    struct Case {
        const char* url;
        ServeStatus status;
        const char* content;
    };
    const Case cases[] = {
        {"fv32pp:/site/index.htm", ServeStatus::Ok, "home"},
        {"fv32pp:/site/a%01.htm", ServeStatus::InvalidUrl, ""},
        {"fv32pp:/site/b%1B.htm", ServeStatus::InvalidUrl, ""},
        {"fv32pp:/site/twin.htm", ServeStatus::Ok, "first"},
        {"fv32pp:/Site/Twin.htm", ServeStatus::Ok, "first"},
    };
    for (const auto& c : cases) {
        const ServeResult r = server.Serve(c.url);
        EXPECT_EQ(r.status, c.status) << c.url;
        const auto bytes = r.data.ToVector();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content) << c.url;
    }
    EXPECT_TRUE(server.ReadFileBytes("/site/a\x01.htm").empty());
}

} // namespace
} // namespace fw::content
