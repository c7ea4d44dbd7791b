#include "search/PhraseTest.h"

#include "core/Entities.h"
#include "core/PageText.h"

#include <gtest/gtest.h>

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

std::string RandomText(std::mt19937& rng, std::size_t pieces) {
    std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
    std::string s;
    for (std::size_t k = 0; k < pieces; ++k)
        s += kPieces[pick(rng)];
    return s;
}

TEST(PhraseTest, AgreesWithTheRuleOnGeneratedText) {
    std::mt19937 rng(20240611);
    std::size_t hits = 0, cases = 0;
    for (int round = 0; round < 20000; ++round) {
        const bool longText = round % 50 == 0; // past the step between searches
        const std::string text = RandomText(rng, longText ? 3000 : 1 + rng() % 40);
        std::vector<std::string> phrases = {RandomText(rng, 1 + rng() % 3)};
        // A piece of the prepared text itself, so that many phrases do occur.
        const std::string decoded = fw::DecodeEntities(text);
        if (!decoded.empty()) {
            const std::size_t at = rng() % decoded.size();
            phrases.push_back(decoded.substr(at, 1 + rng() % 6));
        }
        PhraseTest scratchShared("");
        for (const std::string& phrase : phrases) {
            PhraseTest test(phrase);
            for (bool decode : {true, false}) {
                const bool expected = ByTheRule(phrase, text, decode);
                ASSERT_EQ(test.Matches(text, decode), expected)
                    << "phrase [" << phrase << "] decode " << decode << " text [" << text << "]";
                hits += expected;
                ++cases;
            }
        }
    }
    // The generator must give both answers often enough to mean something.
    EXPECT_GT(hits, cases / 10);
    EXPECT_LT(hits, cases * 9 / 10);
}

} // namespace
