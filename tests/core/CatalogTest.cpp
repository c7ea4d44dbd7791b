/*
 * Tests Catalog, the ordered list of stored-file entries looked up by path. Lookups ignore letter
 * case and treat backslash and slash alike. Entries keep the order they were added in, even when
 * names are duplicated, and the first of such twins wins. Some names can never be found, and
 * Unreachable gives the reason for each. Lookup must also hold across twenty thousand entries.
 */
#include "core/Catalog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fw::Catalog;
using fw::StoredFileEntry;

// Builds an entry whose only set field is FileOffset, so a found entry is recognised by its
// offset; the case tables add offsets from 1 up, so 0 can mean "not found".
StoredFileEntry At(int32_t offset) {
    StoredFileEntry def;
    def.FileOffset = offset;
    return def;
}

TEST(Catalog, LookupIgnoresCaseAndSeparatorKind) {
    Catalog c;
    c.Add("c:\\site\\index.htm", At(1));
    c.Add("/home/ann/site/ärger/straße.htm", At(2));
    c.Add("/home/ann/site/中文/第一章.htm", At(3));
    struct Case {
        const char* query;
        int32_t offset; // 0: not found
    };
    // ß stays ß in the upper-case query because folding keeps the byte length. A query one letter
    // longer or one letter shorter misses, and so does the empty query.
    const Case cases[] = {
        {"c:\\site\\index.htm", 1},
        {"C:/SITE/INDEX.HTM", 1},
        {"c:\\site/Index.htm", 1},
        {"/HOME/ANN/SITE/ÄRGER/STRAßE.HTM", 2},
        {"\\home\\ann\\site\\Ärger\\straße.htm", 2},
        {"/home/ann/site/中文/第一章.HTM", 3},
        {"c:\\site\\index.html", 0},
        {"c:\\site\\index.ht", 0},
        {"", 0},
    };
    for (const auto& k : cases) {
        const StoredFileEntry* def = c.Find(k.query);
        EXPECT_EQ(def ? def->FileOffset : 0, k.offset) << k.query;
    }
}

TEST(Catalog, KeepsStoredOrderAndFindsTheFirstOfTwins) {
    Catalog c;
    // Each entry gets its insertion index plus one; "/C" and "/c" fold to the same name, yet both
    // are kept in order.
    for (const char* name : {"/b", "/a", "/C", "/c"})
        c.Add(name, At(int32_t(c.size()) + 1));
    ASSERT_EQ(c.size(), 4u);
    std::string order;
    for (const auto& e : c)
        order += e.Name;
    EXPECT_EQ(order, "/b/a/C/c");
    // IndexOf("/c") gives 2, the index of "/C", the first of the twins.
    EXPECT_EQ(c.IndexOf("/c"), 2u);
    EXPECT_FALSE(c.IndexOf("/d"));
    c.Clear();
    EXPECT_TRUE(c.empty());
    EXPECT_FALSE(c.Contains("/a"));
}

TEST(Catalog, UnusableNamesAreKeptButNeverFound) {
    using namespace std::string_literals;
    Catalog c;
    // The s suffix keeps the zero byte, so the whole name, including the text after the zero, is
    // stored.
    c.Add("/site/a.htm\0/../../x"s, At(1));
    c.Add("/site/b\x1b[2J.htm", At(2));
    c.Add("/site/c\t.htm", At(3));
    c.Add("", At(4));
    c.Add("/site/a.htm", At(5));
    c.Add("/site/b\x7f.htm", At(6));
    ASSERT_EQ(c.size(), 6u);
    struct Case {
        std::string query;
        int32_t offset; // 0: not found
    };
    const Case cases[] = {
        {"/site/a.htm\0/../../x"s, 0},
        {"/site/a.htm", 5}, // the part before the zero byte is
                            // another name
        {"/site/b\x1b[2J.htm", 0},
        {"/site/c\t.htm", 0},
        {"", 0},
        {"/site/b\x7f.htm", 0},
    };
    for (const auto& k : cases) {
        const StoredFileEntry* def = c.Find(k.query);
        EXPECT_EQ(def ? def->FileOffset : 0, k.offset) << k.query;
    }
    // Index 0 is the name with a zero byte and index 1 the one with an escape byte; index 3 is the
    // empty name, while index 4, the plain "/site/a.htm", is reachable.
    EXPECT_EQ(c.Unreachable(0), "the name holds control bytes");
    EXPECT_EQ(c.Unreachable(1), "the name holds control bytes");
    EXPECT_EQ(c.Unreachable(3), "the name is empty");
    EXPECT_EQ(c.Unreachable(4), std::nullopt);
}

TEST(Catalog, OfTwinsOnlyTheFirstIsReachable) {
    Catalog c;
    for (const char* name : {"/site/a.htm", "/SITE/A.HTM", "\\site\\a.htm", "/site/b.htm"})
        c.Add(name, At(int32_t(c.size()) + 1));
    EXPECT_EQ(c.Unreachable(0), std::nullopt);
    // All three spellings fold to one name. The message counts entries from one, so the twin at
    // index 0 is called entry 1.
    EXPECT_EQ(c.Unreachable(1), "entry 1 has the same name");
    EXPECT_EQ(c.Unreachable(2), "entry 1 has the same name");
    EXPECT_EQ(c.Unreachable(3), std::nullopt);
    EXPECT_EQ(c.Find("/Site/A.htm")->FileOffset, 1);
}

TEST(Catalog, LargeCatalogFindsEveryEntry) {
    Catalog c;
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        c.Add("/site/dir" + std::to_string(i % 97) + "/page" + std::to_string(i) + ".htm", At(i));
    for (int i = 0; i < n; i += 7) {
        const auto name =
            "\\SITE\\DIR" + std::to_string(i % 97) + "\\PAGE" + std::to_string(i) + ".HTM";
        const StoredFileEntry* def = c.Find(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_EQ(def->FileOffset, i);
    }
}

} // namespace
