#include "search/PhraseTest.h"

#include "common/AsciiFolds.h"
#include "core/Entities.h"
#include "core/PageText.h"
#include "search/TextBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using fw::search::PhraseTest;

// The rule written out the long way: decode a copy, then find the text in it.
bool ByTheRule(const std::string& phrase, const std::string& text, bool decode) {
    return fw::FindText(phrase, decode ? fw::DecodeEntities(text) : text, false, true) != 0;
}

// Pieces that pages are made of: tags, references (whole, cut, and the odd ones that
// swallow a ">" or stand for one), stand-ins, letters of several scripts in both cases,
// and the bytes of a two-byte character on their own.
const std::vector<std::string> kPieces = {
    "<",
    ">",
    "&",
    ";",
    "#",
    "a",
    "A",
    "b",
    "B",
    "t",
    "T",
    "x",
    " ",
    "\n",
    "lt",
    "gt",
    "&lt;",
    "&gt;",
    "&amp;",
    "&#60;",
    "&#62;",
    "&#1;",
    "&#2;",
    "&#65;",
    "&#x41;",
    "&#;",
    "&#>;",
    "&a>b;",
    "&Auml;",
    "&auml;",
    "&nbsp;",
    "&#8212;",
    "&#931;",
    "\x01",
    "\x02",
    "\xC3\x84",
    "\xC3\xA4",
    "\xC3",
    "\x84",
    "\xCE\xA3",
    "\xCF\x83",
    "<b>",
    "</b>",
    "<title>",
    "</title>",
    "<a href=\"x&#62;y\">",
    "\xE2\x80\x94",
    std::string(1, '\0'),
};

// Pieces of plain pages: long runs of tags and text with no reference or stand-in, where
// the test takes whole blocks at a time; stray brackets and multibyte letters now and then.
const std::vector<std::string> kPagePieces = {
    "<p>",
    "</p>",
    "<a href=\"x.htm\">",
    "</a>",
    "<span class=\"pre\">",
    "</span>",
    "Lorem ipsum dolor sit amet, ",
    "CONSECTETUR adipiscing elit ",
    "word ",
    "Word ",
    "\n",
    "<script>var x = 1;</script>",
    "x < y",
    "a > b",
    "<<",
    ">>",
    "\xC3\x84\xC3\xB6 ",
    "\xCE\xA3",
    "<div style=\"color: red\">",
    "</div>",
    "0123456789abcdef0123456789ABCDEF",
};

std::string RandomText(std::mt19937& rng, std::size_t pieces,
                       const std::vector<std::string>& from = kPieces) {
    std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
    std::string s;
    for (std::size_t k = 0; k < pieces; ++k)
        s += from[pick(rng)];
    return s;
}

// Cases that random text seldom builds: a character whose bytes a tag separates is not
// folded (the text is folded before the tags go), so it cannot be found in either case,
// also when whole blocks of tags lie between its bytes; decoded brackets; the stand-ins.
TEST(PhraseTest, Cases) {
    const std::string tags = "<span class=\"" + std::string(80, 'a') + "\"></span><b>";
    struct Case {
        std::string text, phrase;
        bool decode, hit;
    };
    const Case cases[] = {
        {"x \xC3<b>\x84 y", "\xC3\x84", true, false},
        {"x \xC3<b>\x84 y", "\xC3\xA4", true, false},
        {"x \xC3" + tags + "\x84 y <i>", "\xC3\xA4", true, false},
        {"x \xC3" + tags + "\x84 y <i>", "\xC3\x84", true, false},
        {tags + "\xC3\x84" + tags, "\xC3\xA4", true, true},
        // The tag's ">" is the last byte of a 64-byte block, the second byte begins the next.
        {"x \xC3<" + std::string(123, 'a') + ">\x84 y <i>", "\xC3\xA4", true, false},
        {"&lt;b&gt;", "<B>", true, true},
        {"&lt;b&gt;", "<B>", false, false},
        {"\x01"
         "b\x02",
         "<b>", false, true},
        {"<b>", "<b>", true, false},
        {"a&#60;b&#62;c", "ac", true, true},
        {"<a title=\"&#62;\">x", "\">x", true, true}, // the reference ends the tag
        {"<a title=\"&#>;\">x", "x", true, true},     // this one swallows a ">"
        {"<a title=\"&#>;\">x", "\"", true, false},
        {"", "x", true, false},
        {"x", "", true, false},
    };
    for (const Case& c : cases) {
        PhraseTest test(c.phrase);
        EXPECT_EQ(test.Matches(c.text, c.decode), c.hit) << c.text << " / " << c.phrase;
        EXPECT_EQ(ByTheRule(c.phrase, c.text, c.decode), c.hit) << c.text << " / " << c.phrase;
    }
}

// Both with the widest instructions the processor has and with those of any processor.
class PhraseTestOnGeneratedText : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { fw::search::blocks::UseBaselineOnly(GetParam()); }
    void TearDown() override { fw::search::blocks::UseBaselineOnly(false); }
};

TEST_P(PhraseTestOnGeneratedText, AgreesWithTheRule) {
    std::mt19937 rng(20240611);
    std::size_t hits = 0, cases = 0;
    for (int round = 0; round < 12000; ++round) {
        const bool longText = round % 50 == 0; // past the step between searches
        const bool page = round % 3 == 0;      // whole blocks of plain tags and text
        const std::string text =
            page ? RandomText(rng, 1 + rng() % (longText ? 2000 : 60), kPagePieces)
                 : RandomText(rng, longText ? 3000 : 1 + rng() % 40);
        std::vector<std::string> phrases = {
            RandomText(rng, 1 + rng() % 3, page ? kPagePieces : kPieces)};
        // A piece of the prepared text itself, so that many phrases do occur.
        const std::string decoded = fw::DecodeEntities(text);
        if (!decoded.empty()) {
            const std::size_t at = rng() % decoded.size();
            phrases.push_back(decoded.substr(at, 1 + rng() % 6));
        }
        for (const std::string& phrase : phrases) {
            PhraseTest test(phrase);
            for (bool decode : {true, false}) {
                const bool expected = ByTheRule(phrase, text, decode);
                ASSERT_EQ(test.Matches(text, decode), expected)
                    << "phrase [" << phrase << "] decode " << decode << " text [" << text << "]";
                hits += expected;
                ++cases;
            }
            // The same text in pieces, as an expansion hands it over; ended at its first
            // zero byte or not.
            for (bool endAtZero : {false, true}) {
                const std::string whole = endAtZero ? text.substr(0, text.find('\0')) : text;
                const bool expected = ByTheRule(phrase, whole, true);
                test.Begin(true, endAtZero);
                PhraseTest::Verdict verdict = PhraseTest::Verdict::More;
                std::size_t given = 0;
                while (verdict == PhraseTest::Verdict::More && given < text.size()) {
                    given = std::min(text.size(), given + 1 + rng() % 300);
                    verdict = test.Continue(std::string_view(text).substr(0, given), false);
                }
                if (verdict == PhraseTest::Verdict::More) verdict = test.Continue(text, true);
                ASSERT_EQ(verdict == PhraseTest::Verdict::Found, expected)
                    << "in pieces: phrase [" << phrase << "] end at zero " << endAtZero << " text ["
                    << text << "]";
                // A verdict stays.
                EXPECT_EQ(test.Continue(text, true), verdict);
            }
        }
    }
    // The generator must give both answers often enough to mean something.
    EXPECT_GT(hits, cases / 10);
    EXPECT_LT(hits, cases * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Instructions, PhraseTestOnGeneratedText, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Baseline" : "Widest"; });

// A text of any size in pieces of any size: the same answer as the rule on the whole
// text, holding a few MiB whatever the text's size. The cases put what matters past the
// prepared text the test holds at a time: a match, a long run of multibyte text with no
// tag, a character that a tag cuts, a reference, a zero byte.
// A match is told with the piece that completes it (once the bytes a reference could still
// need have come), not some pieces later: a reader stops expanding there.
TEST(PhraseTest, AMatchIsFoundWithThePieceThatHoldsIt) {
    const std::string filler(200, ' ');
    struct Case {
        const char* what;
        std::string first, second;
    } cases[] = {
        {"in the first piece", "<p>The word" + filler, "more text"},
        {"across the pieces", "<p>Th", "e word" + filler},
        {"after a tag", "<p>x</p><b>the</b>" + filler, "more"},
    };
    for (const Case& c : cases) {
        PhraseTest test("the");
        test.Begin(true, true);
        PhraseTest::Verdict verdict = test.Feed(c.first, false);
        if (verdict == PhraseTest::Verdict::More) verdict = test.Feed(c.second, false);
        EXPECT_EQ(verdict, PhraseTest::Verdict::Found) << c.what;
    }
}

TEST(PhraseTest, LongTextsInPiecesAreTestedInBoundedMemory) {
    std::string page;
    for (int n = 0; page.size() < (6u << 20); ++n)
        page += "<p class=\"para\">Paragraph " + std::to_string(n) +
                ": the stored item &amp; its <a href=\"a.htm\">catalog</a> entry.</p>\n";
    std::string chinese;
    while (chinese.size() < (3u << 20))
        chinese += "\xE4\xB8\xAD\xE6\x96\x87\xE7\x9B\xAE\xE5\xBD\x95 "; // four characters
    struct Case {
        const char* what;
        std::string text, phrase;
        bool endAtZero;
    };
    const Case cases[] = {
        {"at the end", page + "<b>Needle</b> in the haystack", "needle in the HAYSTACK", false},
        {"absent", page, "needle in the haystack", false},
        {"across tags", page + "nee<i>dle</i>", "needle", false},
        {"multibyte run", "<p>" + chinese + "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91 end",
         "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", false},
        {"multibyte run, absent", "<p>" + chinese + "x", "\xCE\xA3x", false},
        {"cut by a tag", page + "x \xC3<b>\x84 y", "\xC3\xA4", false},
        {"cut by a tag, multibyte run", "<p>" + chinese + "\xC3<b>\x84", "\xC3\xA4", false},
        {"reference", page + "&Auml;rger", "\xC3\xA4rger", false},
        {"after a zero byte", page + std::string(1, '\0') + "needle", "needle", true},
        {"zero byte kept", page + std::string(1, '\0') + "needle", "needle", false},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        const std::string whole = c.endAtZero ? c.text.substr(0, c.text.find('\0')) : c.text;
        const bool expected = ByTheRule(c.phrase, whole, true);
        for (std::size_t most : {std::size_t(1) << 20, std::size_t(70000), std::size_t(5000)}) {
            PhraseTest test(c.phrase);
            test.Begin(true, c.endAtZero);
            PhraseTest::Verdict verdict = PhraseTest::Verdict::More;
            std::size_t held = 0;
            for (std::size_t at = 0; at < c.text.size() && verdict == PhraseTest::Verdict::More;) {
                const std::size_t n = std::min(c.text.size() - at, 1 + rng() % most);
                verdict = test.Feed(std::string_view(c.text).substr(at, n), false);
                held = std::max(held, test.HeldBytes());
                at += n;
            }
            if (verdict == PhraseTest::Verdict::More) verdict = test.Feed({}, true);
            EXPECT_EQ(verdict == PhraseTest::Verdict::Found, expected) << c.what << ", " << most;
            EXPECT_LE(held, (4u << 20) + most) << c.what << ", " << most;
        }
        // Whole, the same.
        PhraseTest test(c.phrase);
        test.Begin(true, c.endAtZero);
        EXPECT_EQ(test.Feed(c.text, true) == PhraseTest::Verdict::Found, expected) << c.what;
    }
}

// Every ASCII letter and its neighbours through each folding path of the test: a block taken
// whole (gathered eight bytes at a time on the widest path), a block taken byte by byte (a
// stray ">" first), and text with multibyte characters (folded by segment).
class AsciiFolding : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!fw::search::blocks::UseBaselineOnly(GetParam()) && !GetParam())
            GTEST_SKIP() << "this processor has only the baseline instructions";
    }
    void TearDown() override { fw::search::blocks::UseBaselineOnly(false); }
};

TEST_P(AsciiFolding, EveryLetterAndItsNeighbours) {
    using namespace fw::test;
    namespace blocks = fw::search::blocks;
    for (const AsciiFold& f : kAsciiFolds) {
        const std::string in(1, f.in);
        // The block scan itself: a block of the byte, taken whole.
        const std::string block(blocks::kBlock, f.in);
        char out[blocks::kBlock + 16] = {};
        blocks::Scan scan;
        blocks::ScanBlock(block.data(), blocks::kBlock, true, false, out, scan);
        ASSERT_TRUE(scan.taken) << in;
        EXPECT_EQ(std::string(out, scan.count), std::string(blocks::kBlock, f.folded)) << in;
        char folded[blocks::kBlock];
        blocks::Fold(block.data(), folded);
        EXPECT_EQ(std::string(folded, blocks::kBlock), std::string(blocks::kBlock, f.folded)) << in;

        for (const std::string& text :
             {"<b>" + std::string(70, f.in) + "</b>", "> " + std::string(70, f.in),
              "\xC3\x84 " + std::string(70, f.in) + "<i>"}) {
            // The folded byte is always found; the other case's byte only for a letter.
            PhraseTest folds(std::string(1, f.folded));
            EXPECT_TRUE(folds.Matches(text, true)) << text;
            PhraseTest partner(std::string(1, CasePartner(f.in)));
            EXPECT_EQ(partner.Matches(text, true), IsAsciiLetter(f.in)) << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Instructions, AsciiFolding, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Baseline" : "Widest"; });

} // namespace
