#include "reader/Locations.h"

#include <gtest/gtest.h>

using namespace fw::reader;

TEST(Locations, WhatIsKeptAndHowItReopens) {
    EXPECT_EQ(StoredLocation("fv32pp:/site/a.htm?q=1#x"), "/site/a.htm?q=1#x");
    EXPECT_EQ(StoredLocation("https://example.org/a"), "https://example.org/a");

    struct Case {
        std::string location;
        Reopen::Kind kind;
        std::string target;
    } cases[] = {
        {"/site/a.htm?q=1", Reopen::Kind::Page, "/site/a.htm?q=1"},
        {"fv32pp:/site/a.htm", Reopen::Kind::Page, "/site/a.htm"}, // a history entry's URL
        {"c:/site/a.htm", Reopen::Kind::Page, "c:/site/a.htm"},    // a Windows catalog
        {"https://example.org/a", Reopen::Kind::Web, "https://example.org/a"},
        {"HTTP://example.org/", Reopen::Kind::Web, "HTTP://example.org/"},
        {"javascript:alert(1)", Reopen::Kind::None, ""},
        {"file:///etc/passwd", Reopen::Kind::None, ""},
        {"fv32pp:file:///etc/passwd", Reopen::Kind::None, ""},
        {"", Reopen::Kind::None, ""},
    };
    for (const Case& c : cases) {
        const Reopen r = ReopenLocation(c.location);
        EXPECT_EQ(r.kind, c.kind) << c.location;
        EXPECT_EQ(r.target, c.target) << c.location;
    }
}

TEST(Locations, APageWithoutATitleGoesByItsFileName) {
    const std::string root = "/home/ann/book";
    EXPECT_EQ(PageName("  Os module  ", "fv32pp:" + root + "/library/os.html", root), "Os module");
    EXPECT_EQ(PageName("", "fv32pp:" + root + "/notes/read%20me.txt", root), "notes/read me.txt");
    // The engine's stand-in title of an untitled page is its URL.
    EXPECT_EQ(PageName("fv32pp:" + root + "/pic.svg", "fv32pp:" + root + "/pic.svg", root),
              "pic.svg");
    EXPECT_EQ(PageName(" ", "https://example.org/", root), "https://example.org/");
}
