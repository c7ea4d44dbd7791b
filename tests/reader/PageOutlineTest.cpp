#include "reader/PageOutline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fw::reader;

TEST(PageOutline, IndentsByLevelFromTheTopLevelOfThePage) {
    PageOutline outline;
    ASSERT_TRUE(outline.Set(
        1, {{2, "Start"}, {3, "Part"}, {4, "Detail"}, {3, "Other"}, {2, "Next"}, {1, "Late top"}}));
    EXPECT_EQ(outline.Depth(0), 1); // the page's top level is h1 (the last heading)
    EXPECT_EQ(outline.Depth(2), 3);
    EXPECT_EQ(outline.Parent(0), std::nullopt);
    EXPECT_EQ(outline.Parent(2), 1u);
    EXPECT_EQ(outline.Parent(3), 0u);
    EXPECT_EQ(outline.Parent(5), std::nullopt);
    PageOutline second;
    second.Set(1, {{3, "a"}, {4, "b"}});
    EXPECT_EQ(second.Depth(0), 0);
    EXPECT_EQ(second.Depth(1), 1);
}

TEST(PageOutline, KnowsWhatChangedAndKeepsTheCurrentHeadingInRange) {
    PageOutline outline;
    ASSERT_TRUE(outline.Set(7, {{1, "A"}, {2, "B"}}));
    outline.SetCurrent(1);
    EXPECT_FALSE(outline.Set(7, {{1, "A"}, {2, "B"}}));
    EXPECT_EQ(outline.Current(), 1u);
    EXPECT_TRUE(outline.Set(8, {{1, "A"}, {2, "B"}})); // another document
    EXPECT_EQ(outline.Current(), std::nullopt);
    outline.SetCurrent(2);
    EXPECT_EQ(outline.Current(), std::nullopt);
    outline.Clear();
    EXPECT_EQ(outline.size(), 0u);
    EXPECT_EQ(outline.Document(), 0u);
}

TEST(PageOutline, HostileHeadingsAreBoundedPlainLines) {
    struct Case {
        std::string text, kept;
    } cases[] = {
        {"  Plain\n\t heading  ", "Plain heading"},
        {"<b>bold</b> &amp; <script>x()</script>", "<b>bold</b> &amp; <script>x()</script>"},
        {"line\r\nbreak\u2028sep\x1b[31mred", "line break sep [31mred"},
        {"bad\xff\xfe bytes", "bad bytes"},
        {"\u3000\u00a0", ""},
        {std::string(5000, 'x'), std::string(PageOutline::kMaxHeadingBytes, 'x')},
        // Cut at a character boundary, never inside one.
        {std::string(PageOutline::kMaxHeadingBytes - 1, 'x') + "\u4e2d",
         std::string(PageOutline::kMaxHeadingBytes - 1, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanHeadingText(c.text), c.kept) << c.text.substr(0, 40);

    std::vector<OutlineHeading> flood(PageOutline::kMaxHeadings * 5, {2, "h"});
    flood.insert(flood.begin(), {{0, "no level"}, {5, "h5"}, {-3, "negative"}});
    PageOutline outline;
    outline.Set(1, flood);
    EXPECT_EQ(outline.size(), PageOutline::kMaxHeadings);
    EXPECT_EQ(outline.Headings().front(), (OutlineHeading{2, "h"}));
}
