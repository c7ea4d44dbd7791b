#include "core/PageText.h"
#include "core/Entities.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// Text made of what the page values look for, so that random pages hold them often, in
// every order and cut at every place.
const std::vector<std::string> kValuePieces = {
    "<title>",
    "</title>",
    "<TITLE>",
    "</Title>",
    "title",
    "<",
    ">",
    "\"",
    " ",
    "a",
    "B",
    "<META NAME=\"Keywords\"",
    "<meta name=\"keywords\"",
    " CONTENT=\"",
    "\">",
    "<META name=\"ROBOTS\"",
    " content=\"",
    "NOINDEX",
    "noindex",
    "index,follow",
    "frameset",
    "<FrameSet",
    "\x01frameset",
    "\xC3\xA4",
    "\xC3",
    std::string(1, '\0'),
    "src: url(file://",
    "/C|/",
    "/d:/",
    "\\",
    "src: url(",
    "file://",
    std::string(30, 'x'),
};

std::string RandomPage(std::mt19937& rng, std::size_t pieces) {
    std::string page;
    for (std::size_t k = 0; k < pieces; ++k)
        page += kValuePieces[rng() % kValuePieces.size()];
    return page;
}

// The values of a page that comes in pieces are those of the whole page, however it is cut.
TEST(PageScanInPieces, AgreesWithTheWholePage) {
    std::mt19937 rng(31);
    std::vector<std::string> pages;
    for (int round = 0; round < 3000; ++round)
        pages.push_back(RandomPage(rng, 1 + rng() % (round % 10 == 0 ? 400 : 40)));
    // Values longer than what is kept, cut inside a character.
    const std::string longText = std::string(fw::kPageValueLimit - 1, 'x') + "\xC3\xA4 tail";
    pages.push_back("<title>" + longText + "</title>");
    pages.push_back("<META NAME=\"Keywords\" content=\"" + longText + "\">");
    pages.push_back("</title><title>" + longText + "</title>");
    std::size_t found = 0;
    for (const std::string& page : pages) {
        const fw::PageValues whole = fw::ReadPageValues(page);
        found += !whole.Title.empty() + !whole.Keywords.empty() + whole.NoIndex + whole.HasFrameset;
        for (std::size_t most : {std::size_t(1), std::size_t(7), std::size_t(100)}) {
            fw::PageScan scan;
            for (std::size_t at = 0; at < page.size();) {
                const std::size_t n = std::min(page.size() - at, 1 + rng() % most);
                scan.Feed(std::string_view(page).substr(at, n));
                at += n;
            }
            ASSERT_EQ(scan.Values(), whole) << "pieces of at most " << most << ": [" << page << "]";
        }
    }
    EXPECT_GT(found, pages.size() / 2); // the generator makes pages with values
    EXPECT_EQ(fw::ReadPageValues(pages[pages.size() - 3]).Title,
              std::string(fw::kPageValueLimit - 1, 'x'));
}

TEST(PageScanInPieces, FontUrlsRewrittenAsTheWholePage) {
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        const std::string page = RandomPage(rng, 1 + rng() % 60);
        const std::string whole = fw::RewriteFontUrls(page);
        fw::FontUrlRewriter rewriter;
        std::string out;
        for (std::size_t at = 0; at < page.size();) {
            const std::size_t n = std::min(page.size() - at, 1 + rng() % 25);
            rewriter.Feed(std::string_view(page).substr(at, n), out);
            at += n;
        }
        rewriter.Finish(out);
        ASSERT_EQ(out, whole) << page;
    }
}

} // namespace
