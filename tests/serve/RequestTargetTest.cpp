#include "serve/RequestTarget.h"

#include <gtest/gtest.h>

namespace {

using namespace fw::serve;

TEST(RequestTarget, PathsAreSplitAndDecodedOnce) {
    struct Case {
        const char* raw;
        std::vector<std::string> segments;
        bool folder;
    };
    const Case cases[] = {
        {"/", {}, false},
        {"/book.exe", {"book.exe"}, false},
        {"/book.exe/", {"book.exe"}, true},
        {"/book.exe/library/os.html", {"book.exe", "library", "os.html"}, false},
        {"/b/a%20b%C3%A9.htm", {"b", "a b\xC3\xA9.htm"}, false},
        {"/b/100%25.txt", {"b", "100%.txt"}, false},     // "%25" is "%", decoded once
        {"/b/%252e%252e", {"b", "%2e%2e"}, false},       // never a second time
        {"/b/%3Esetup.exe", {"b", ">setup.exe"}, false}, // a program link
        {"/b/x.htm?q=1#frag", {"b", "x.htm"}, false},
        {"/b/.hidden", {"b", ".hidden"}, false},
        {"/b/a..b", {"b", "a..b"}, false},
    };
    for (const Case& c : cases) {
        const TargetParse p = ParseRequestTarget(c.raw);
        ASSERT_TRUE(p.target) << c.raw << ": " << p.error;
        EXPECT_EQ(p.target->segments, c.segments) << c.raw;
        EXPECT_EQ(p.target->folder, c.folder) << c.raw;
    }
}

TEST(RequestTarget, AnythingThatCouldLeaveTheEBookIsBad) {
    for (const char* raw : {
             "",
             "book/x.htm",             // not a path
             "http://host/book/x.htm", // absolute form
             "*",
             "/book/../etc/passwd",
             "/book/./x.htm",
             "/..",
             "/book/..",
             "/book/%2e%2e/x", // escaped dots
             "/book/%2E%2E/x",
             "/book/.%2e/x",
             "/book/%2e",
             "/book/a%2fb", // escaped separators
             "/book/a%2Fb",
             "/book/a%5cb",
             "/book/a\\b", // a backslash
             "/book/..\\x",
             "/book/a%00.htm", // NUL, escaped or not
             "/book/a%0a.htm", // control characters
             "/book/a%7f",
             "/book/a%", // broken escapes
             "/book/a%4",
             "/book/a%zz",
             "/book//x.htm", // empty steps
             "//book/x.htm",
             "//",
             "/book/%C3%28", // no UTF-8
             "/book/a b",    // a raw space
             "/book/x#frag", // a fragment is never sent
             "/b/x?q=%00",   // NUL in the query
             "/b/x?q=%zz",
         }) {
        EXPECT_FALSE(ParseRequestTarget(raw).target) << raw;
        EXPECT_FALSE(ParseRequestTarget(raw).error.empty()) << raw;
    }
    // A NUL written plainly inside the target.
    EXPECT_FALSE(ParseRequestTarget(std::string_view("/book/a\0b", 9)).target);
}

TEST(RequestTarget, QueryFields) {
    const TargetParse p = ParseRequestTarget("/b/-/search?q=a+b%26c%2B&scope=titles&&flag&q=2");
    ASSERT_TRUE(p.target);
    EXPECT_EQ(p.target->Field("q"), "a b&c+"); // the first of two
    EXPECT_EQ(p.target->Field("scope"), "titles");
    EXPECT_EQ(p.target->Field("flag"), "");
    EXPECT_FALSE(p.target->Field("format"));
    EXPECT_EQ(p.target->PathFrom(1), "-/search");
}

TEST(RequestTarget, EscapedLinksReadBackAsTheyWere) {
    for (const std::string name :
         {"a b\xC3\xA9.htm", "100%.txt", "x?y#z.htm", ">prog", "a+b&c.htm"}) {
        const std::string link = "/b/" + EscapeSegment(name);
        const TargetParse p = ParseRequestTarget(link);
        ASSERT_TRUE(p.target) << link;
        ASSERT_EQ(p.target->segments.size(), 2u) << link;
        EXPECT_EQ(p.target->segments[1], name) << link;
    }
    EXPECT_EQ(EscapePath("sub dir/a b.htm"), "sub%20dir/a%20b.htm");
    EXPECT_EQ(EscapeQueryValue("a b&c"), "a+b%26c");
}

} // namespace
