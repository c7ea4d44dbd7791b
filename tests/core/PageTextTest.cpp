#include "core/PageText.h"
#include "core/Entities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(DecodeEntities, ReferencesNamesAndLeftovers) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"&amp;lt;", "&lt;"}, // decoded once
        {"&#65;", "A"},
        {"&#x41;", " "}, // not a decimal number
        {"&#;", " "},
        {"&copy;", "\xC2\xA9"},
        {"&lt;b&gt;", "\x01"
                      "b\x02"},
        {"&foo; & x", "&foo; & x"},
        {"&", "&"},
        {"a&amp", "a&amp"},         // no ";"
        {"&frac14;", "\xC2\xBC"},   // six-letter name: ";" is the seventh character
        {"&abcdefg;", "&abcdefg;"}, // ";" beyond the seventh character
        {"&AMP;", "&AMP;"},         // names are case-sensitive
        {"&die;&supl;&macron;", "\xC2\xA8\xC2\xB9\xC2\xAF"},
        {"&ordf;&not;", "&ordf;&not;"}, // 170 and 172 have no name
        {"&#8364;", "\xE2\x82\xAC"},    // UTF-8 text: the character itself
        {"&&amp;", "&&"},
        {"x&nbsp;y", "x\xC2\xA0y"},
        {"no entities", "no entities"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::DecodeEntities(c.in), c.out) << c.in;
    EXPECT_EQ(fw::EntityCount(), 97);
    EXPECT_EQ(fw::EntityCode(""), -1);
    EXPECT_EQ(fw::EntityCode("divide"), 247);
}

TEST(DisplayText, ReferencesDecodedAndBracketsShown) {
    EXPECT_EQ(fw::DisplayText("a &#8212; b &lt;i&gt; &amp;"), "a \xE2\x80\x94 b <i> &");
}

TEST(FindText, PlaceholdersTagsAndCase) {
    const std::string decoded = fw::DecodeEntities("write &lt;B&gt; for bold");
    EXPECT_EQ(fw::FindText("<B>", decoded, false, true), 7u);
    EXPECT_EQ(fw::FindText("<B>", "a <B>bold</B>", false, true), 0u);
    EXPECT_EQ(fw::FindText("bold", "a <B>bold</B>", false, true), 3u);
    EXPECT_EQ(fw::FindText("<b>", "a <B>bold</B>", false, false), 3u);
    EXPECT_EQ(fw::FindText("<b>", "a <B>bold</B>", true, false), 0u);
    EXPECT_EQ(fw::FindText("ÜBER", "text über", false, false), 6u);
    EXPECT_EQ(fw::FindText("x", "", false, false), 0u);
    EXPECT_EQ(fw::FindText("", "x", false, false), 0u);
    EXPECT_EQ(fw::FindText("tail", "text <unclosed tail", false, true), 0u);
    EXPECT_EQ(fw::FindText("ab", "a<i>b", true, true), 1u); // tags removed join the words
}

TEST(PageScan, TitleKeywordsFramesetNoIndex) {
    struct Title {
        std::string page, title;
    };
    const Title titles[] = {
        {"<html><TITLE>Hello</Title>", "Hello"},
        {"<title></title>", ""},
        {"text</title>", ""},             // closing tag only
        {"</title><title>x", ""},         // closing before opening
        {"<title lang=en>x</title>", ""}, // the plain opening tag only
        {"<title>a</title><title>b</title>", "a"},
    };
    for (const auto& t : titles)
        EXPECT_EQ(fw::ExtractTitle(t.page), t.title) << t.page;

    struct Keywords {
        std::string page, keywords;
    };
    const Keywords keywords[] = {
        {"<meta name=\"keywords\" content=\"a, b\">", "a, b"},
        {"<META NAME=\"Keywords\" CONTENT=\"x\"/>", "x\""},
        {"<META NAME=\"Keywords\"", ""},
        {"<META NAME=\"Keywords\" CONTENT=x>", ""}, // no quote before the end
        {"<META NAME=\"Keywords\" CONTENT=\"\">", ""},
        {"<META NAME=\"Keywords\" CONTENT=\"abc", ""}, // no ">"
        {"<meta content=\"a\" name=\"keywords\">", ""},
    };
    for (const auto& k : keywords)
        EXPECT_EQ(fw::ExtractKeywords(k.page), k.keywords) << k.page;

    EXPECT_TRUE(fw::HasFrameset("<html><FrameSet cols=2>"));
    EXPECT_TRUE(fw::HasFrameset("\x01"
                                "frameset"));
    EXPECT_FALSE(fw::HasFrameset("frameset without bracket"));

    EXPECT_TRUE(fw::HasNoIndex("<meta name=\"robots\" content=\"noindex,follow\">"));
    EXPECT_FALSE(fw::HasNoIndex("<meta name=\"robots\" content=\"index\">"));
    EXPECT_FALSE(fw::HasNoIndex("<meta name=\"robots\"" + std::string(50, ' ') + "noindex"));
    EXPECT_FALSE(fw::HasNoIndex("<meta name=robots content=noindex>"));
    EXPECT_TRUE(fw::HasNoIndex("<meta name=\"robots\"noindex"));
}

TEST(PageScan, FontUrlsAndStreams) {
    EXPECT_EQ(fw::RewriteFontUrls("@font-face{src: url(file:///home/ann/f.ttf)}"),
              "@font-face{src: url(fv32pp:/home/ann/f.ttf)}");
    EXPECT_EQ(fw::RewriteFontUrls("src: url(file:///C|/fonts/a.ttf) src: url(file:///D:/b.ttf)"),
              "src: url(fv32pp:C:/fonts/a.ttf) src: url(fv32pp:D:/b.ttf)");
    EXPECT_EQ(fw::RewriteFontUrls("src: url(http://x/f.ttf)"), "src: url(http://x/f.ttf)");

    const std::uint8_t bytes[] = {'a', 'b', 0, 'c'};
    EXPECT_EQ(fw::StreamToString(bytes), "ab");
    EXPECT_EQ(fw::StreamToString({}), "");
    EXPECT_EQ(fw::StringToStream("ab\0c"s).size(), 4u);
}

} // namespace
