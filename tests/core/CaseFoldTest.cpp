#include "core/CaseFold.h"

#include "common/AsciiFolds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fw::FoldCase;

TEST(CaseFold, FoldsLettersOfEveryScriptKeepingByteLength) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"C:\\Site\\INDEX.HTM", "c:\\site\\index.htm"},
        {"ÄÖÜ Àé", "äöü àé"},           // Latin-1
        {"ŁÓDŹ Ŧ", "łódź ŧ"},           // Latin Extended-A
        {"ΑΒΓ ΣΟΦΊΑ ς", "αβγ σοφία σ"}, // Greek, final sigma folds to sigma
        {"МОСКВА Ёж", "москва ёж"},     // Cyrillic
        {"ẠẢẤ", "ạảấ"},                 // Latin Extended Additional (three bytes)
        {"ＡＢＣ", "ａｂｃ"},           // full-width Latin
        {"中文目录\\第一章.HTM", "中文目录\\第一章.htm"},
        {"Straße ẞ", "straße ẞ"},             // sharp s would change the length: kept
        {"İ \xE2\x84\xAA", "İ \xE2\x84\xAA"}, // dotted I, Kelvin sign: kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldCase(c.in), c.out) << c.in;
        EXPECT_EQ(FoldCase(c.in).size(), c.in.size()) << c.in;
    }
}

TEST(CaseFold, MalformedUtf8PassesThroughAndOnlyAsciiFolds) {
    // A cut sequence, a stray continuation byte, an overlong form, a surrogate, and GBK.
    const std::string in = std::string("A\xC3") + "B\x80" + "C\xC0\x80" + "D\xED\xA0\x80" +
                           "E\xD6\xD0\xCE\xC4" + "\xC3";
    const std::string out = std::string("a\xC3") + "b\x80" + "c\xC0\x80" + "d\xED\xA0\x80" +
                            "e\xD6\xD0\xCE\xC4" + "\xC3";
    EXPECT_EQ(FoldCase(in), out);
}

TEST(CaseFold, ComparisonsAndSearch) {
    EXPECT_TRUE(fw::SameTextIgnoreCase("C:\\SITE\\Ä.htm", "c:\\site\\ä.HTM"));
    EXPECT_FALSE(fw::SameTextIgnoreCase("a.htm", "a.htmx"));
    EXPECT_FALSE(fw::SameTextIgnoreCase("ä", "a\xCC\x88")); // not normalised: different text
    EXPECT_TRUE(fw::StartsWithIgnoreCase("JavaScript:void(0)", "javascript:"));
    EXPECT_TRUE(fw::EndsWithIgnoreCase("/CGI/RUN.CGI", ".cgi"));
    EXPECT_FALSE(fw::EndsWithIgnoreCase("gi", ".cgi"));

    struct Find {
        std::string hay, needle;
        std::size_t from, at;
    };
    const std::size_t npos = std::string::npos;
    const Find finds[] = {
        {"<html><TITLE>x</title>", "<title>", 0, 6},
        {"<html><TITLE>x</title>", "</TITLE>", 0, 14},
        {"aaaab", "AAB", 0, 2},
        {"abc", "abcd", 0, npos},
        {"abc", "", 1, 1},
        {"abc", "", 4, npos},
        {"xyz", "y", 5, npos},
        {"éÉé", "É", 1, 2},
        {"Über ÜBER", "über", 1, 6},
        {"x[Z]", "[z]", 0, 1}, // "[" and "]" sit next to the capitals but are no letters
    };
    for (const auto& f : finds)
        EXPECT_EQ(fw::FindIgnoreCase(f.hay, f.needle, f.from), f.at) << f.hay << " / " << f.needle;
    // A needle longer than the local pattern buffer.
    const std::string longNeedle(300, 'Q');
    EXPECT_EQ(fw::FindIgnoreCase("x" + std::string(300, 'q'), longNeedle), 1u);
}

} // namespace

namespace {

// Every ASCII letter and its neighbours through each of the folding functions: the bounds
// of the letter range are exact in every path.
TEST(CaseFold, AsciiLettersAndTheirNeighbours) {
    using namespace fw::test;
    for (const AsciiFold& f : kAsciiFolds) {
        const std::string in(1, f.in);
        const std::string folded(1, f.folded);
        const std::string partner(1, CasePartner(f.in));
        EXPECT_EQ(fw::AsciiLower(f.in), f.folded) << in;
        EXPECT_EQ(FoldCase(in), folded) << in;
        // In a run of text, in UTF-8 text (the table's road), and as it comes in pieces.
        EXPECT_EQ(FoldCase(std::string(40, f.in)), std::string(40, f.folded)) << in;
        EXPECT_EQ(FoldCase("\xC3\x84" + in), "\xC3\xA4" + folded) << in;
        std::string piece = in + "\xC3";
        EXPECT_EQ(fw::FoldCaseInPlaceDecided(piece.data(), piece.size()), 1u) << in;
        EXPECT_EQ(piece, folded + "\xC3") << in;
        // The comparisons: a letter equals its partner in the other case, a neighbour only
        // itself (the ASCII search skips by a table of its own).
        EXPECT_EQ(fw::SameTextIgnoreCase(in, partner), IsAsciiLetter(f.in)) << in;
        EXPECT_EQ(fw::FindIgnoreCase("<" + std::string(40, f.in) + ">", partner) == 1,
                  IsAsciiLetter(f.in))
            << in;
        EXPECT_EQ(fw::FindIgnoreCase(std::string(40, f.in) + "\xC3\x84", partner + "\xC3\xA4") ==
                      39,
                  IsAsciiLetter(f.in))
            << in;
    }
}

} // namespace
