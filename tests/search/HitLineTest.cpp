#include "search/HitLine.h"

#include <gtest/gtest.h>

namespace {

using namespace fw::search;

TEST(HitLine, TheLineAroundAHit) {
    const std::string page =
        "<html><head><title>T</title><style>p{color:red}</style>"
        "<script>var hidden = 'needle in script';</script></head><body>"
        "<p>First words of the page.</p>\n<p>Some    text &amp; more before the "
        "<b>NeEdLe</b> and after it, with &lt;brackets&gt; too.</p></body></html>";
    EXPECT_EQ(VisibleText(page), "T First words of the page. Some text & more before the "
                                 "NeEdLe and after it, with <brackets> too.");
    EXPECT_EQ(HitLine(page, "needle", 20),
              "\xE2\x80\xA6 & more before the NeEdLe and after it, with \xE2\x80\xA6");
    // Not in the text (a hit in the keywords): the start of the text.
    EXPECT_EQ(HitLine(page, "absent", 10), "T First words of the \xE2\x80\xA6");
    // Letters beyond ASCII found through case folding; no character is split.
    const std::string greek = "<p>" + std::string(30, 'x') + " \xCE\x91\xCE\x92\xCE\x93 y</p>";
    const std::string line = HitLine(greek, "\xCE\xB1\xCE\xB2\xCE\xB3", 3);
    EXPECT_NE(line.find("\xCE\xB1\xCE\xB2\xCE\xB3"), std::string::npos) << line;
}

} // namespace
