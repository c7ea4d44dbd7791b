#include "reader/PrintHeader.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fw::reader;

TEST(PrintHeader, TheLastMetaElementOfANameWinsWhateverItsCase) {
    const std::vector<MetaElement> page{
        {"description", "not printed"},
        {"FolioweaverPrintHeader", "first header"},
        {"folioweaverprintfooter", "Page footer"},
        {"FOLIOWEAVERPRINTHEADER", "  Chapter 3 &w&bPage &p of &P <b>%s %n</b>  "},
        {"FolioweaverPrintHeaderX", "not a header"},
    };
    const PrintTexts texts = ReadPrintMeta(page);
    // Text as it is: no page-setup codes, markup or format characters interpreted.
    EXPECT_EQ(texts.header, "Chapter 3 &w&bPage &p of &P <b>%s %n</b>");
    EXPECT_EQ(texts.footer, "Page footer");
    EXPECT_EQ(ReadPrintMeta({}), PrintTexts{});

    // One line, bounded.
    const std::vector<MetaElement> odd{
        {"FolioweaverPrintHeader", "two\r\nlines\tand\x1b[2J escape"},
        {"FolioweaverPrintFooter", std::string(2000, 'x') + "\xe4\xbd\xa0"},
    };
    const PrintTexts cut = ReadPrintMeta(odd);
    EXPECT_EQ(cut.header, "two  lines and [2J escape");
    EXPECT_EQ(cut.footer, std::string(kMaxPrintTextBytes, 'x'));
}
