#include "serve/SearchResults.h"
#include "serve/MimeTypes.h"
#include "serve/ResponseCache.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace fw::serve;

TEST(SearchResults, JsonOfHits) {
    EXPECT_EQ(SearchResultsJson({}), "[]\n");
    const std::string json = SearchResultsJson(
        {{"sub/a b.htm", "Say \"hi\" \\ there"}, {"x.htm", std::string("tab\there\x01\x7F", 10)}});
    EXPECT_EQ(json, "[{\"name\": \"sub/a b.htm\", \"title\": \"Say \\\"hi\\\" \\\\ there\"},\n"
                    " {\"name\": \"x.htm\", \"title\": \"tab\\there\\u0001\\u007f\"}]\n");
    // UTF-8 passes; bytes that are not UTF-8 become U+FFFD.
    EXPECT_EQ(JsonString("\xC3\xA9\xFF"), "\"\xC3\xA9\xEF\xBF\xBD\"");
}

TEST(ResponseCache, KeepsTheMostRecentWithinItsBudget) {
    auto file = [](size_t size) {
        auto f = std::make_shared<CachedFile>();
        f->body = fw::compress::SharedBytes(std::vector<uint8_t>(size, 'x'));
        return f;
    };
    // What each entry holds besides its body counts too.
    const size_t o = ResponseCache::EntryOverhead("a", *file(0));
    ResponseCache cache(1000 + 3 * o, 400);
    const auto a = file(300);
    cache.Put(1, "a", a);
    cache.Put(1, "b", file(300));
    cache.Put(1, "big", file(401)); // larger than the largest kept
    EXPECT_FALSE(cache.Find(1, "big"));
    EXPECT_TRUE(cache.Find(1, "a")); // now the most recent
    cache.Put(2, "a", file(300));    // another load of the eBook: another entry
    EXPECT_EQ(cache.BytesHeld(), 900u + 3 * o);
    cache.Grow(1, "a", a.get(), 200); // its gzipped body: "b" goes
    EXPECT_FALSE(cache.Find(1, "b"));
    EXPECT_TRUE(cache.Find(1, "a"));
    EXPECT_EQ(cache.BytesHeld(), 800u + 2 * o);
    cache.Grow(1, "gone", a.get(), 5000); // nothing held for it: nothing counted
    const auto other = file(300);         // a file made by another request, not kept
    cache.Grow(1, "a", other.get(), 5000);
    EXPECT_EQ(cache.BytesHeld(), 800u + 2 * o);
    cache.Drop(1);
    EXPECT_FALSE(cache.Find(1, "a"));
    EXPECT_TRUE(cache.Find(2, "a"));
    EXPECT_EQ(cache.BytesHeld(), 300u + o);
    EXPECT_EQ(cache.Entries(), 1u);
}

// Empty files take memory too: however many are asked for, the budget holds.
TEST(ResponseCache, ManyEmptyFilesStayWithinTheBudget) {
    ResponseCache cache(64 * 1024, 8 * 1024);
    for (int i = 0; i < 10000; ++i) {
        auto f = std::make_shared<CachedFile>();
        cache.Put(1, "empty" + std::to_string(i) + ".htm", f);
    }
    EXPECT_LE(cache.BytesHeld(), 64u * 1024);
    EXPECT_LT(cache.Entries(), 200u);
    EXPECT_GT(cache.Entries(), 0u);
}

TEST(MimeTypes, WebTypesFirstThenTheDesktopsDatabase) {
    fw::test::TempDir dir;
    fw::test::WriteFile(dir / "globs2", "# comment\n"
                                        "80:application/x-first:*.zzq\n"
                                        "50:application/x-second:*.zzq\n"
                                        "50:text/x-python:*.py\n"
                                        "50:application/x-evil:*.html\n"
                                        "50:text/x-pattern:*.[ab]x\n"
                                        "50:text/x-name:README\n"
                                        "garbage\n");
    const MimeTypes types({dir / "globs2", dir / "missing"});
    EXPECT_EQ(types.TypeOf("library/os.html"), "text/html"); // the table wins
    EXPECT_EQ(types.TypeOf("A.HTM"), "text/html");
    EXPECT_EQ(types.TypeOf("x/app.js"), "text/javascript");
    EXPECT_EQ(types.TypeOf("pic.PNG"), "image/png");
    EXPECT_EQ(types.TypeOf("f.woff2"), "font/woff2");
    EXPECT_EQ(types.TypeOf("a.zzq"), "application/x-first"); // highest weight first
    EXPECT_EQ(types.TypeOf("s/x.py"), "text/x-python");
    for (const char* none : {"a.ax", "README", "noext", "dir.d/noext", "trailing.", ".hidden"})
        EXPECT_EQ(types.TypeOf(none), "application/octet-stream") << none;
}

} // namespace
