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

TEST(PrintHeader, TextsReachThePageAsStringLiteralsOnly) {
    struct Case {
        std::string text, literal;
    } cases[] = {
        {"plain", "\"plain\""},
        {"\"); alert(1); (\"", "\"\\\"); alert(1); (\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"</script><b>&amp;", "\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026amp;\""},
        {"line\nbreak", "\"line\\u000abreak\""},
        {"sep\xe2\x80\xa8"
         "ara\xe2\x80\xa9tors",
         "\"sep\\u2028ara\\u2029tors\""},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", "\"\xe4\xbd\xa0\xe5\xa5\xbd\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JavaScriptString(c.text), c.literal) << c.text;

    const std::string script = PrintDecorationScript({"Head \"1\"", "<i>Foot</i>"});
    EXPECT_NE(script.find("})(\"Head \\\"1\\\"\", \"\\u003ci\\u003eFoot\\u003c/i\\u003e\");"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("textContent = part[1]"), std::string::npos);
    EXPECT_EQ(script.find("innerHTML"), std::string::npos);
}
