/*
 * Checks that IsUsableName refuses an empty name and any name holding a control byte, which here
 * means a byte below 0x20 or 0x7F, while it accepts non-ASCII and even non-UTF-8 bytes. Also
 * checks that EscapeControls writes each control byte as \x and two uppercase hex digits.
 */
#include "core/StoredName.h"

#include <gtest/gtest.h>

#include <string>

namespace fw {
namespace {

using namespace std::string_literals;

TEST(StoredName, ControlBytesMakeANameUnusable) {
    struct Case {
        std::string name;
        bool usable;
    };
    const Case cases[] = {
        {"/site/index.htm", true},
        {"c:\\site\\a b.htm", true},
        {"/site/中文/第一章.htm", true},
        {"/site/\xff\xfe.htm", true}, // not UTF-8, but no control byte
        {"", false},
        {"/site/..\0/x"s, false},
        {"/site/a\x1b[31m.htm", false},
        {"/site/a\n.htm", false},
        {"/site/a\x7f.htm", false},
        {"\x01", false},
        {"/site/a\x1f.htm", false},
    };
    // The name is printed escaped so that control bytes cannot garble the test output.
    for (const auto& c : cases)
        EXPECT_EQ(IsUsableName(c.name), c.usable) << EscapeControls(c.name);
}

TEST(StoredName, EscapingShowsEveryControlByte) {
    // The s suffix keeps the embedded zero byte, which would otherwise end the literal.
    EXPECT_EQ(EscapeControls("/a\0b\x1b[2J\n\x7f.htm"s), "/a\\x00b\\x1B[2J\\x0A\\x7F.htm");
    EXPECT_EQ(EscapeControls("/site/中文 ok"), "/site/中文 ok");
}

} // namespace
} // namespace fw
