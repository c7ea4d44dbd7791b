/*
 * Checks the UTF-8 helpers. The validator must accept only well-formed sequences, including an
 * embedded zero byte. Both cutting functions must stop at a character boundary and never split a
 * multi-byte sequence.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, WellFormedTextOnly) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", true}, // two CJK characters
        {"\xf0\x9f\x98\x80", true},         // beyond the BMP
        {"\xc4\xe3\xba\xc3", false},        // the same two characters in GB18030
        {"\xc0\xaf", false},                // an overlong "/"
        {"\xed\xa0\x80", false},            // a surrogate
        {"\xf4\x90\x80\x80", false},        // beyond U+10FFFF
        {"\xe4\xbd", false},                // cut short
        {std::string("a\0b", 3), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(Utf8, CutsNeverSplitACharacter) {
    const std::string text = "a\xe4\xbd\xa0\xe5\xa5\xbd"; // 1 + 3 + 3 bytes, 3 characters
    // A limit of 3 bytes falls inside the first three-byte character (bytes 2 to 4), so only "a"
    // survives. A limit of 4 ends exactly after that character.
    EXPECT_EQ(fw::CutToBytes(text, 3), "a");
    EXPECT_EQ(fw::CutToBytes(text, 4), "a\xe4\xbd\xa0");
    EXPECT_EQ(fw::CutToBytes(text, 100), text);
    EXPECT_EQ(fw::CutToCharacters(text, 2), "a\xe4\xbd\xa0");
    EXPECT_EQ(fw::CutToCharacters(text, 3), text);
    // Bytes that form no character still count one each, so a limit of 3 keeps both leading bytes
    // and the "a".
    EXPECT_EQ(fw::CutToCharacters("\xff\xfe"
                                  "abc",
                                  3),
              "\xff\xfe"
              "a");
    EXPECT_EQ(fw::CutToCharacters(text, 0), "");
}
