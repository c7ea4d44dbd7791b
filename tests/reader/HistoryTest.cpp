#include "reader/History.h"
#include "reader/HistoryStore.h"
#include "reader/TitleOrder.h"

#include "common/TempDir.h"
#include "core/RegistryKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

using namespace fw::reader;

namespace {

std::vector<std::string> Titles(const History& h) {
    std::vector<std::string> titles;
    for (const HistoryEntry& e : h.Entries())
        titles.push_back(e.title);
    return titles;
}

} // namespace

TEST(History, EachTitleOnceInOrderKeepingItsFirstVisit) {
    History h;
    EXPECT_EQ(h.Add("B", "fv32pp:/site/b1.htm"), 0u);
    EXPECT_EQ(h.Add("A", "fv32pp:/site/a.htm"), 0u); // the row the tree inserts at
    EXPECT_EQ(h.Add("B", "fv32pp:/site/b2.htm"), std::nullopt);
    EXPECT_EQ(Titles(h), (std::vector<std::string>{"A", "B"}));
    // Two pages of one title share the entry of the first.
    ASSERT_NE(h.Find("B"), nullptr);
    EXPECT_EQ(h.Find("B")->location, "fv32pp:/site/b1.htm");
    // Letter case counts for "the same title"; the order ignores it.
    EXPECT_EQ(h.Add("b", "fv32pp:/site/b3.htm"), 2u);
    EXPECT_EQ(h.Add("apple", "x"), 1u);
    EXPECT_EQ(Titles(h), (std::vector<std::string>{"A", "apple", "B", "b"}));
    EXPECT_EQ(h.Find("APPLE"), nullptr);
    EXPECT_EQ(h.Add("", "fv32pp:/site/untitled.htm"), std::nullopt);
    h.Clear();
    EXPECT_TRUE(h.empty());
}

TEST(History, AScriptRenamingItsPageWithoutEndCannotGrowTheListWithoutBound) {
    History h;
    for (std::size_t i = 0; i < History::kMaxEntries + 10; ++i)
        h.Add("title " + std::to_string(i), "fv32pp:/site/a.htm");
    EXPECT_EQ(h.size(), History::kMaxEntries);
    EXPECT_TRUE(std::is_sorted(
        h.Entries().begin(), h.Entries().end(),
        [](const HistoryEntry& a, const HistoryEntry& b) { return TitleLess(a.title, b.title); }));
}

TEST(TitleOrder, FoldedLettersFirstThenBytes) {
    std::vector<std::string> titles{"cherry",  "banana", "Äpfel", "Banana",
                                    "apple",   "zebra",  "äpfel", "\xe4\xb8\xad\xe6\x96\x87",
                                    "10 Tips", ""};
    SortTitles(titles);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"", "10 Tips", "apple", "Banana", "banana", "cherry",
                                        "zebra", "Äpfel", "äpfel", "\xe4\xb8\xad\xe6\x96\x87"}));
}

// An eBook's history outlives its window: what the list holds comes back in its order,
// titles of other letter case apart, first visits kept; what is no kept entry is passed
// over, and another eBook's history is its own.
TEST(HistoryStore, WhatTheListHoldsComesBackAtTheNextStart) {
    fw::test::TempDir dir;
    fw::Registry registry(dir / "registry.db");
    std::array<std::uint8_t, 16> id{};
    id.fill(7);
    const std::string book = fw::BuildEBookKeys(id).eBookKey;
    id.fill(8);
    const std::string other = fw::BuildEBookKeys(id).eBookKey;
    {
        History h;
        for (auto [title, url] :
             {std::pair{"B", "fv32pp:/site/b1.htm"}, std::pair{"b", "fv32pp:/site/b2.htm"},
              std::pair{"A", "fv32pp:/site/a.htm?x=1#top"},
              std::pair{"B", "fv32pp:/site/b3.htm"}}) {
            if (const auto row = h.Add(title, url)) KeepVisit(registry, book, h.Entries()[*row]);
        }
        KeepVisit(registry, book, HistoryEntry{std::string(History::kMaxTitleBytes + 1, 'x'), "u"});
    }
    registry.WriteString(HistoryKey(book), "stray", "no line break");
    History again;
    LoadHistory(registry, book, again);
    EXPECT_EQ(Titles(again), (std::vector<std::string>{"A", "B", "b"}));
    ASSERT_NE(again.Find("B"), nullptr);
    EXPECT_EQ(again.Find("B")->location, "fv32pp:/site/b1.htm");
    EXPECT_EQ(again.Find("A")->location, "fv32pp:/site/a.htm?x=1#top");
    History none;
    LoadHistory(registry, other, none);
    EXPECT_TRUE(none.empty());
}
