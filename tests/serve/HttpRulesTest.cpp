#include "serve/HttpRules.h"

#include <gtest/gtest.h>

namespace {

using namespace fw::serve;
using Kind = ByteRange::Kind;

TEST(HttpRules, RangesOfOneBody) {
    struct Case {
        const char* header;
        uint64_t size;
        Kind kind;
        uint64_t first, last;
    };
    const Case cases[] = {
        {"bytes=0-99", 1000, Kind::Part, 0, 99},
        {"bytes=100-", 1000, Kind::Part, 100, 999},
        {"bytes=-300", 1000, Kind::Part, 700, 999},
        {"bytes=-5000", 1000, Kind::Part, 0, 999},      // more than there is: all of it
        {"bytes=990-5000", 1000, Kind::Part, 990, 999}, // cut at the end
        {"bytes=999-999", 1000, Kind::Part, 999, 999},
        {" bytes = 5-9 ", 1000, Kind::Part, 5, 9},
        {"BYTES=5-9", 1000, Kind::Part, 5, 9},
        {"bytes=1000-", 1000, Kind::Unsatisfiable, 0, 0}, // starts at the end
        {"bytes=5000-6000", 1000, Kind::Unsatisfiable, 0, 0},
        {"bytes=-0", 1000, Kind::Unsatisfiable, 0, 0},
        {"bytes=0-", 0, Kind::Unsatisfiable, 0, 0}, // an empty body has no bytes
        {"bytes=9-5", 1000, Kind::Whole, 0, 0},     // backwards: ignored
        {"bytes=0-1,5-6", 1000, Kind::Whole, 0, 0}, // several: the whole body
        {"items=0-5", 1000, Kind::Whole, 0, 0},
        {"bytes=a-b", 1000, Kind::Whole, 0, 0},
        {"bytes=-", 1000, Kind::Whole, 0, 0},
        {"bytes=+5-9", 1000, Kind::Whole, 0, 0},
        {"bytes=99999999999999999999-", 1000, Kind::Whole, 0, 0}, // past 64 bits
        {"", 1000, Kind::Whole, 0, 0},
    };
    for (const Case& c : cases) {
        const ByteRange r = ParseRange(c.header, c.size);
        EXPECT_EQ(r.kind, c.kind) << c.header;
        if (r.kind == Kind::Part) {
            EXPECT_EQ(r.first, c.first) << c.header;
            EXPECT_EQ(r.last, c.last) << c.header;
        }
    }
    EXPECT_EQ(ContentRange(ParseRange("bytes=5-9", 1000), 1000), "bytes 5-9/1000");
    EXPECT_EQ(ContentRange(ParseRange("bytes=2000-", 1000), 1000), "bytes */1000");
}

TEST(HttpRules, EntityTagsOfIfNoneMatch) {
    const std::string tag = QuoteEntityTag("abc-1");
    EXPECT_EQ(tag, "\"abc-1\"");
    struct Case {
        const char* header;
        bool hits;
    };
    const Case cases[] = {
        {"\"abc-1\"", true},
        {"W/\"abc-1\"", true}, // compared weakly
        {"\"x\", \"abc-1\"", true},
        {"  \"x\" ,W/\"abc-1\"  ", true},
        {"*", true},
        {"\"abc-2\"", false},
        {"abc-1", false}, // unquoted is no tag of ours
        {"\"abc-1", false},
        {"", false},
        {",,", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoneMatchHits(c.header, tag), c.hits) << c.header;
}

TEST(HttpRules, DatesInTheThreeForms) {
    const std::time_t t = 784111777; // Sun, 06 Nov 1994 08:49:37 GMT
    EXPECT_EQ(HttpDate(t), "Sun, 06 Nov 1994 08:49:37 GMT");
    for (const char* form : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                             "Sun Nov  6 08:49:37 1994"})
        EXPECT_EQ(ParseHttpDate(form), std::optional<std::time_t>(t)) << form;
    EXPECT_EQ(ParseHttpDate(HttpDate(1700000000)), std::optional<std::time_t>(1700000000));
    for (const char* bad : {"", "yesterday", "Sun, 06 Nov 1994 08:49:37 CET",
                            "Sun, 32 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:00:00 GMT",
                            "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 6 Nov 1994 08:49 GMT"})
        EXPECT_FALSE(ParseHttpDate(bad)) << bad;
}

TEST(HttpRules, GzipOnlyWhereTheClientTakesIt) {
    struct Case {
        const char* header;
        bool gzip;
    };
    const Case cases[] = {
        {"gzip", true},
        {"gzip, deflate, br", true},
        {"deflate, GZIP;q=0.5", true},
        {"x-gzip", true},
        {"*", true},
        {"gzip;q=0", false},
        {"gzip; q=0.000", false},
        {"*, gzip;q=0", false}, // named and refused beats the wildcard
        {"*;q=0", false},
        {"deflate, br", false},
        {"identity", false},
        {"", false},
        {"gzipx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptsGzip(c.header), c.gzip) << c.header;

    for (const char* yes : {"text/html", "text/css; charset=utf-8", "text/javascript",
                            "application/json", "image/svg+xml", "application/xhtml+xml"})
        EXPECT_TRUE(WorthCompressing(yes)) << yes;
    for (const char* no : {"image/png", "image/jpeg", "video/mp4", "application/zip",
                           "application/pdf", "font/woff2", "application/octet-stream"})
        EXPECT_FALSE(WorthCompressing(no)) << no;
}

} // namespace
