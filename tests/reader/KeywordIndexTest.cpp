#include "reader/KeywordIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fw::reader;

namespace {

fw::StoredFileEntry Page(int32_t offset, std::string keywords, std::string title = {},
                         bool noIndex = false) {
    fw::StoredFileEntry def;
    def.FileOffset = offset;
    def.StoredSize = 10;
    def.Keywords = std::move(keywords);
    def.Title = std::move(title);
    def.NoIndex = noIndex;
    return def;
}

bool ByBytes(const std::string& a, const std::string& b) {
    return a < b;
}

std::vector<std::string> Texts(const KeywordIndex& index, const std::vector<std::size_t>& rows) {
    std::vector<std::string> texts;
    for (std::size_t row : rows)
        texts.push_back(index.Keywords()[row].text);
    return texts;
}

} // namespace

TEST(KeywordIndex, SplitsCleansAndDecodesStoredKeywords) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitKeywords("alpha, beta;gamma ,, "), (V{"alpha", "beta", "gamma"}));
    EXPECT_EQ(SplitKeywords("安装，配置；升级、卸载"), (V{"安装", "配置", "升级", "卸载"}));
    EXPECT_EQ(SplitKeywords("A &amp; B,1&#44;000, &lt;b&gt;"), (V{"A & B", "1,000", "<b>"}));
    EXPECT_EQ(SplitKeywords("two\n  lines\x01,\xff"), (V{"two lines"}));
    EXPECT_EQ(SplitKeywords(std::string(1000, 'k'))[0].size(), KeywordIndex::kMaxKeywordBytes);
    EXPECT_TRUE(SplitKeywords("").empty());
}

TEST(KeywordIndex, EachKeywordOnceInTheGivenOrderWithItsPages) {
    fw::Catalog catalog;
    catalog.Add("/s/a.htm", Page(100, "Setup, install", "A"));
    catalog.Add("/s/b.htm", Page(200, "INSTALL, upgrade, install", "B"));
    catalog.Add("/s/alias.htm", Page(200, "INSTALL, upgrade", "B"));     // b.htm's other name
    catalog.Add("/s/hidden.htm", Page(300, "secret, setup", "H", true)); // NOINDEX
    catalog.Add("/s/ctl\x01.htm", Page(400, "unreachable"));
    catalog.Add("/s/pic.gif", Page(500, ""));
    KeywordIndex index;
    index.Build(catalog, ByBytes);
    ASSERT_EQ(Texts(index, index.Matching("")),
              (std::vector<std::string>{"Setup", "install", "upgrade"}));
    EXPECT_EQ(index.Keywords()[1].entries, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(index.Keywords()[0].entries, (std::vector<std::size_t>{0}));

    // The caller's order decides (here: reversed).
    index.Build(catalog, [](const std::string& a, const std::string& b) { return b < a; });
    EXPECT_EQ(Texts(index, index.Matching("")),
              (std::vector<std::string>{"upgrade", "install", "Setup"}));
}

TEST(KeywordIndex, TheFilterNarrowsWithoutRegardToCase) {
    fw::Catalog catalog;
    catalog.Add("/s/a.htm", Page(1, "Network setup, NETWORK  Drivers, Printer, Ärger"));
    KeywordIndex index;
    index.Build(catalog, ByBytes);
    EXPECT_EQ(Texts(index, index.Matching("network")),
              (std::vector<std::string>{"NETWORK Drivers", "Network setup"}));
    EXPECT_EQ(Texts(index, index.Matching("  K   d")),
              (std::vector<std::string>{"NETWORK Drivers"}));
    EXPECT_EQ(Texts(index, index.Matching("ärg")), (std::vector<std::string>{"Ärger"}));
    EXPECT_TRUE(index.Matching("absent").empty());
}

TEST(KeywordIndex, ManyKeywordsStayBounded) {
    fw::Catalog catalog;
    std::string many;
    for (int i = 0; i < 120000; ++i)
        many += "k" + std::to_string(i) + ",";
    catalog.Add("/s/a.htm", Page(1, many));
    KeywordIndex index;
    index.Build(catalog, ByBytes);
    EXPECT_EQ(index.size(), KeywordIndex::kMaxKeywords);
    EXPECT_EQ(index.Matching("k11999").size(), 1u);
}

TEST(KeywordIndex, APageGoesByItsTitleOrItsName) {
    EXPECT_EQ(IndexPageTitle({"/s/a.htm", Page(1, "", "  Fish &amp; chips\n")}), "Fish & chips");
    EXPECT_EQ(IndexPageTitle({"/s/a.htm", Page(1, "", "")}), "/s/a.htm");
}
