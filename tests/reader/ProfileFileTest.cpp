#include "reader/ProfileFile.h"
#include "reader/ProfileText.h"

#include <gtest/gtest.h>

using namespace fw::reader;
using Names = std::vector<std::string>;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

} // namespace

TEST(ProfileFile, ReadAsTheSystemsProfileFunctionsReadIt) {
    const ProfileFile file("stray=before any section\r\n"
                           "[ToolBar]\r\n"
                           "  Print  =  Druck  \r\n"
                           "; Back=comment\n"
                           "Quoted=\"  spaced  \"\r"
                           "Single='x'\n"
                           "Half=\"open\n"
                           "Empty=\n"
                           "NoValue\n"
                           "=no name\n"
                           "Eq=a=b\n"
                           "print=second of a name\n"
                           "[ menu ]\n"
                           "Largest=Groß\n"
                           "[toolbar]\n"
                           "Later=a second section of a name is not read\n"
                           "[Broken\n"
                           "Key=in a section without its bracket\n");
    EXPECT_EQ(file.KeyNames("TOOLBAR"),
              (Names{"Print", "Quoted", "Single", "Half", "Empty", "NoValue", "Eq", "print"}));
    EXPECT_EQ(file.Value("toolbar", "PRINT"), "Druck"); // the first of a name
    EXPECT_EQ(file.Value("ToolBar", "Quoted"), "  spaced  ");
    EXPECT_EQ(file.Value("ToolBar", "Single"), "x");
    EXPECT_EQ(file.Value("ToolBar", "Half"), "\"open");
    EXPECT_EQ(file.Value("ToolBar", "Empty"), "");
    EXPECT_EQ(file.Value("ToolBar", "NoValue"), std::nullopt);
    EXPECT_EQ(file.ReadString("ToolBar", "NoValue", "Translation Error"), "Translation Error");
    EXPECT_EQ(file.Value("ToolBar", "Eq"), "a=b");
    EXPECT_EQ(file.Value("ToolBar", "Back"), std::nullopt);
    EXPECT_EQ(file.Value("ToolBar", "Later"), std::nullopt);
    EXPECT_EQ(file.Value("Menu", "largest"), "Groß");
    EXPECT_EQ(file.Value("Broken", "Key"), "in a section without its bracket");
    EXPECT_FALSE(file.HasSection("stray"));
    EXPECT_TRUE(file.KeyNames("Searching").empty());
}

TEST(ProfileFile, KeyNamesAndValuesAreReadIntoTheSystemsBuffers) {
    // 8192 bytes of key names: each name and its zero, and a final zero.
    std::string text = "[S]\n";
    const std::string name(99, 'k'); // 100 bytes with its zero
    for (int i = 0; i < 82; ++i)
        text += name.substr(0, 97) + std::to_string(i + 10) + "=v\n";
    const ProfileFile file(text);
    const Names names = file.KeyNames("S");
    ASSERT_EQ(names.size(), 81u); // 81 * 100 + 1 <= 8192 < 82 * 100 + 1
    EXPECT_EQ(names.back(), name.substr(0, 97) + "90");
    // Names past the budget still have their values (the design reads them by name).
    EXPECT_EQ(file.Value("S", name.substr(0, 97) + "91"), "v");

    // 1023 characters of a value, none cut in two.
    std::string wide;
    for (int i = 0; i < 1100; ++i)
        wide += "\xe4\xbd\xa0";
    const ProfileFile values("[S]\nLong=" + wide + "\nAscii=" + std::string(2000, 'a') + "\n");
    EXPECT_EQ(values.Value("S", "Long"), wide.substr(0, 3 * 1023));
    EXPECT_EQ(values.Value("S", "Ascii"), std::string(1023, 'a'));
}

TEST(ProfileFile, HugeHostileFilesAreReadInLinearTime) {
    // Many sections and many keys: look-ups must not walk them all each time.
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "[s" + std::to_string(i) + "]\nk=v\n";
    text += "[Menu]\n";
    for (int i = 0; i < 200000; ++i)
        text += "k" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    const ProfileFile file(text);
    EXPECT_TRUE(file.HasSection("S199999"));
    for (const std::string& key : file.KeyNames("Menu"))
        EXPECT_EQ(file.Value("Menu", key), "v" + key.substr(1));
}

TEST(ProfileText, Utf8OrElseGb18030OrUtf16WithItsMark) {
    struct Case {
        std::string bytes, text, encoding;
    } cases[] = {
        {"[Menu]\nBack=\xe5\x90\x8e\xe9\x80\x80", "[Menu]\nBack=\xe5\x90\x8e\xe9\x80\x80", "UTF-8"},
        {"\xef\xbb\xbf[Menu]", "[Menu]", "UTF-8"},
        // "后退" as Chinese Windows writes it
        {"[Menu]\nBack=\xba\xf3\xcd\xcb", "[Menu]\nBack=\xe5\x90\x8e\xe9\x80\x80", "GB18030"},
        // bytes that are not GB18030 either give U+FFFD, and the rest is read
        {"Back=\xba\xf3\xff\xcd\xcb\xba", "Back=\xe5\x90\x8e\xef\xbf\xbd\xe9\x80\x80\xef\xbf\xbd",
         "GB18030"},
        {std::string("\xff\xfe[\0M\0]\0=\0\x0e\x54", 12), "[M]=\xe5\x90\x8e", "UTF-16LE"},
        {std::string("\xfe\xff\0[\0M\0]\xd8\x00", 10), "[M]\xef\xbf\xbd", "UTF-16BE"},
        {"", "", "UTF-8"},
    };
    for (const Case& c : cases) {
        const ProfileText t = DecodeProfileText(Bytes(c.bytes));
        EXPECT_EQ(t.text, c.text) << c.bytes;
        EXPECT_EQ(t.encoding, c.encoding) << c.bytes;
    }
}
