#include "reader/PrintFileName.h"

#include <gtest/gtest.h>

#include <string>

using fw::reader::PdfFileName;

TEST(PrintFileName, TheTitleMadeSafeFollowedByPdf) {
    struct Case {
        std::string title, fallback, expected;
    } cases[] = {
        // Nothing of the title is taken for an extension.
        {"User Input Prompts - Click Documentation (8.1)", "",
         "User Input Prompts - Click "
         "Documentation (8.1).pdf"},
        {"archive.tar", "", "archive.tar.pdf"},
        {"a/b\\c:d*e?f\"g<h>i|j", "", "a_b_c_d_e_f_g_h_i_j.pdf"},
        {"  ../../etc/passwd  ", "", "_.._etc_passwd.pdf"},
        {"line\nbreak\ttab  and\x01 bell", "", "line break tab and_ bell.pdf"},
        {"ellipsis...", "", "ellipsis.pdf"},
        {"中文 标题", "", "中文 标题.pdf"},
        {"bad \xff byte", "", "bad _ byte.pdf"},
        {"į/x", "", "į_x.pdf"}, // U+012F: no byte of it read as "/"
        // Nothing left: the fallback (the page's file), then "page".
        {"", "index.htm", "index.htm.pdf"},
        {" . ", "", "page.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(PdfFileName(c.title, c.fallback), c.expected);
    }
    // A long title is cut on a whole character, the name within 255 bytes.
    std::string longTitle;
    for (int i = 0; i < 200; ++i)
        longTitle += "页";
    const std::string name = PdfFileName(longTitle);
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.substr(name.size() - 4), ".pdf");
    EXPECT_EQ((name.size() - 4) % 3, 0u);
}
