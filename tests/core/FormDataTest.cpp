#include "core/FormData.h"
#include "core/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(FormData, UrlDecodeAndHex) {
    EXPECT_EQ(fw::UrlDecode("a+b%2Bc%25"), "a b+c%");
    EXPECT_EQ(fw::UrlDecode("%2541"), "%41"); // the decoded "%" is not decoded again
    EXPECT_EQ(fw::UrlDecode("%E4%B8%AD"), "中");
    EXPECT_EQ(fw::UrlDecode("x%4"), "x\x04");
    EXPECT_EQ(fw::UrlDecode("x%"), "x\0"s);
    EXPECT_EQ(fw::UrlDecode(""), "");
    EXPECT_THROW(fw::UrlDecode("%G1"), fw::ConvertError);

    EXPECT_EQ(fw::HexToInt(""), 0u);
    EXPECT_EQ(fw::HexToInt("fF"), 255u);
    EXPECT_EQ(fw::HexToInt("7FFFFFFF"), 0x7FFFFFFFu);
    try {
        fw::HexToInt("1 2");
        FAIL() << "no error";
    } catch (const fw::ConvertError& e) {
        EXPECT_STREQ(e.what(), "Illegal character in hex string");
    }
}

TEST(FormData, CreditCards) {
    struct Card {
        std::string number;
        bool valid;
    };
    const Card cards[] = {
        {"4111 1111 1111 1111", true},
        {"4111-1111-1111-1112", false},
        {"411111111111", false},       // 12 digits
        {"4222222222222", true},       // 13 digits, padded to 16
        {"4111111111111111999", true}, // only the first 16 digits count
        {"", false},
        {"abcd efgh ijkl mnop", false},
    };
    for (const auto& c : cards)
        EXPECT_EQ(fw::ValidCreditCard(c.number), c.valid) << c.number;
}

TEST(FormData, NameValueLists) {
    std::vector<std::string> lines{"a=1", "b=", "", "c=\0"s, "d", "e==", "f=\0\0"s};
    fw::RemoveEmptyValues(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"a=1", "e==", "f=\0\0"s}));

    EXPECT_EQ(fw::SplitNameValue("n=v=w"), std::make_pair("n"s, "v=w"s));
    EXPECT_EQ(fw::SplitNameValue("=v"), std::make_pair(""s, "v"s));
    EXPECT_FALSE(fw::SplitNameValue("nv").has_value());
}

TEST(Messages, DefaultsReplacementAndSafeFormatting) {
    fw::ResetMessageTexts();
    EXPECT_EQ(fw::MessageText(2), "Credit Card number %s is invalid");
    EXPECT_EQ(fw::MessageText(0), "");
    EXPECT_EQ(fw::MessageText(4), "");
    EXPECT_EQ(fw::FormatMessageText(1, "42"), "EMail via MAPI failed with MAPI code 42");
    fw::SetMessageText(2, "信用卡号 %s 无效 %n %s");
    EXPECT_EQ(fw::FormatMessageText(2, "%s"), "信用卡号 %s 无效 %n %s");
    fw::SetMessageText(7, "ignored");
    fw::ResetMessageTexts();
    EXPECT_EQ(fw::MessageText(3), "Saved Search File not saved by this presentation");
}

} // namespace
