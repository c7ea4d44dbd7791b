#include "core/CompilerOptions.h"
#include "core/Scramble.h"

#include <gtest/gtest.h>

#include <array>

#include <string>
#include <vector>

namespace {

using namespace fw;
using Bytes = std::vector<uint8_t>;

Bytes Save(const TCompilerOptions& o) {
    Bytes out;
    ByteWriter w(out);
    o.SaveToStream(w);
    return out;
}

TCompilerOptions Load(const Bytes& b) {
    ByteReader r(b, "site.exe");
    TCompilerOptions o = TCompilerOptions::CreateFromStream(r);
    EXPECT_TRUE(r.atEnd());
    return o;
}

TEST(CompilerOptions, InitialDialogStateGivesTheDefaults) {
    const TCompilerOptions o = TCompilerOptions::FromControlStates({});
    EXPECT_EQ(o, TCompilerOptions{});
    for (bool set : {o.AllowCopy, o.AllowPrint, o.AllowContextMenu, o.AllowViewSource,
                     o.AllowHistory, o.AllowFavorites, o.AllowSearch, o.AllowUserHelp, o.SizeNormal,
                     o.ShowAddressBar, o.ShowCoolBar, o.ToolbarText, o.ShowStatusBar, o.ShowMenu})
        EXPECT_TRUE(set);
    for (bool clear :
         {o.StandardHelp, o.SizeMaximised, o.Kiosk, o.SizeStartAt, o.SizeFixed, o.OptimiseSearching,
          o.EncryptFeedback, o.AllowExternal, o.NoScrollBars, o.InlineEmail, o.SortSearch})
        EXPECT_FALSE(clear);
    EXPECT_EQ(o.Width, 800);
    EXPECT_EQ(o.Height, 600);
    EXPECT_EQ(o.CacheSlots, 8);
    EXPECT_EQ(o.CacheSlotSize, 131072);
    EXPECT_EQ(o.TargetFrame + o.EncryptionKey + o.HelpFile, "");
    EXPECT_EQ(o.EmailFrom, kDefaultEmailFrom);
}

TEST(CompilerOptions, NumberTextsFallBackToTheirDefaults) {
    struct Case {
        const char* text;
        int32_t width, slots;
    };
    const Case cases[] = {
        {"", 800, 8}, {"1024", 1024, 1024},    {"10x", 800, 8},  {"  64", 64, 64}, {"-5", -5, -5},
        {"0", 0, 0},  {"99999999999", 800, 8}, {"0x10", 800, 8}, {"12 ", 800, 8},
    };
    for (const auto& c : cases) {
        const auto o = TCompilerOptions::FromControlStates({{"Wide", c.text},
                                                            {"High", c.text},
                                                            {"CacheSlots", c.text},
                                                            {"CacheSlotSize", c.text}});
        EXPECT_EQ(o.Width, c.width) << '"' << c.text << '"';
        EXPECT_EQ(o.Height, c.width == 800 ? 600 : c.width) << c.text;
        EXPECT_EQ(o.CacheSlots, c.slots) << c.text;
        EXPECT_EQ(o.CacheSlotSize, c.slots == 8 ? 131072 : c.slots) << c.text;
    }
}

TEST(CompilerOptions, ControlStatesFillTheirFields) {
    const auto o = TCompilerOptions::FromControlStates({
        {"cbCopy", "cbUnchecked"},
        {"cbStandardHelp", "cbChecked"},
        {"cbVscroll", "cbUnchecked"},
        {"CBSORTSEARCH", "cbChecked"}, // names are compared without regard to case
        {"cbMenu", "cbGrayed"},
        {"rbFix", "True"},
        {"ebTargetFrame", "main"},
        {"ebEmailFrom", "ann@example.com"},
        {"ebEncryptionKey", "秘密"},
    });
    EXPECT_FALSE(o.AllowCopy);
    EXPECT_TRUE(o.StandardHelp);
    EXPECT_TRUE(o.NoScrollBars); // cbVscroll is inverted
    EXPECT_TRUE(o.SortSearch);
    EXPECT_FALSE(o.ShowMenu);
    EXPECT_TRUE(o.SizeFixed);
    EXPECT_FALSE(o.SizeNormal); // selecting a radio button clears the rest of its group
    EXPECT_EQ(o.TargetFrame, "main");
    EXPECT_EQ(o.EmailFrom, "ann@example.com");
    EXPECT_EQ(o.EncryptionKey, "秘密");

    // Every field survives the trip through the control states.
    TCompilerOptions all;
    all.AllowPrint = false;
    all.SizeNormal = false;
    all.Kiosk = true;
    all.NoScrollBars = true;
    all.Width = 1234;
    all.CacheSlotSize = 4096;
    all.HelpFile = "help.hlp";
    all.EmailFrom = "";
    EXPECT_EQ(TCompilerOptions::FromControlStates(all.ToControlStates()), all);
}

// The window-size buttons as stored, loaded in the dialog's order: selecting one clears
// the others, clearing one leaves the others as they are, so a record may have none.
TEST(CompilerOptions, WindowSizeButtonsAsStored) {
    using Flags = std::array<bool, 5>; // normal, maximised, kiosk, start at, fixed
    struct Case {
        ControlStates states;
        Flags flags;
    } cases[] = {
        {{}, {true, false, false, false, false}},
        {{{"rbNormal", "False"}}, {false, false, false, false, false}},
        {{{"rbNormal", "False"}, {"rbFix", "True"}}, {false, false, false, false, true}},
        {{{"rbNormal", "True"}, {"rbMax", "True"}}, {false, true, false, false, false}},
        {{{"rbClean", "True"}, {"rbStartAt", "False"}}, {false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        const TCompilerOptions o = TCompilerOptions::FromControlStates(c.states);
        EXPECT_EQ((Flags{o.SizeNormal, o.SizeMaximised, o.Kiosk, o.SizeStartAt, o.SizeFixed}),
                  c.flags)
            << ::testing::PrintToString(c.states);
    }
}

TEST(CompilerOptions, StreamFormFieldByField) {
    TCompilerOptions o;
    o.AllowCopy = false;
    o.SizeNormal = false;
    o.SizeFixed = true;
    o.Width = 0x0102;
    o.Height = -1;
    o.TargetFrame = "";
    o.EncryptionKey = "k";
    o.HelpFile = "";
    o.EmailFrom = "ab";
    o.ShowCoolBar = false;
    o.SortSearch = true;
    o.CacheSlots = 3;
    o.CacheSlotSize = 0x10000;

    const uint8_t x = kScrambleByte;
    Bytes expected(49, 0);
    for (int f : {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1})
        expected.push_back(uint8_t(f));
    for (int b : {2, 1, 0, 0, 0xFF, 0xFF, 0xFF,         0xFF,        1,
                  0, 0, 1, 0, 0,    0,    int('k' ^ x), 0,           0,
                  0, 0, 2, 0, 0,    0,    int('a' ^ x), int('b' ^ x)})
        expected.push_back(uint8_t(b));
    for (int f : {0, 1, 0, /*reserved*/ 0, 1, 1, 1, 0, 0, 0, 0, 1})
        expected.push_back(uint8_t(f));
    for (int b : {3, 0, 0, 0, 0, 0, 1, 0})
        expected.push_back(uint8_t(b));
    EXPECT_EQ(Save(o), expected);
    EXPECT_EQ(Load(expected), o);
}

TEST(CompilerOptions, ReadingBackEdgeCases) {
    TCompilerOptions o;
    o.EncryptionKey = std::string("ke") + char(kScrambleByte) + "y";
    o.TargetFrame = "";
    Bytes b = Save(o);
    const TCompilerOptions back = Load(b);
    EXPECT_EQ(back.EncryptionKey, "ke"); // cut before the scramble byte
    EXPECT_EQ(back.TargetFrame, "");

    // An absent TargetFrame (length 0) reads as empty too.
    const size_t frame = 49 + 14 + 8;
    ASSERT_EQ(b[frame], 1);
    b.erase(b.begin() + long(frame) + 2); // drop the terminating zero
    b[frame] = 0;
    EXPECT_EQ(Load(b).TargetFrame, "");

    // Non-zero reserved bytes are ignored.
    Bytes r = Save(TCompilerOptions{});
    r[0] = 0x55;
    EXPECT_EQ(Load(r), TCompilerOptions{});
}

TEST(CompilerOptions, AKeyTooLongIsRefusedByItsLengthNeverItsText) {
    TCompilerOptions o;
    o.EncryptionKey = std::string(200, 'k') + "-the-secret-part-" + std::string(100, 'k');
    try {
        Save(o);
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("EncryptionKey is 317 bytes long"), std::string::npos)
            << e.what();
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
    // Stored up to a scramble byte, a key is as long as that part.
    o.EncryptionKey = std::string(10, 'k') + char(kScrambleByte) + std::string(300, 'k');
    EXPECT_EQ(Load(Save(o)).EncryptionKey, std::string(10, 'k'));
}

TEST(CompilerOptions, TruncatedRecordNamesTheField) {
    const Bytes b = Save(TCompilerOptions{});
    for (size_t n = 0; n < b.size(); ++n) {
        Bytes cut(b.begin(), b.begin() + long(n));
        ByteReader r(cut, "site.exe");
        try {
            TCompilerOptions::CreateFromStream(r);
            ADD_FAILURE() << "no error at " << n;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("site.exe: options record: ", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(Save([] {
                     TCompilerOptions o;
                     o.HelpFile = std::string(300, 'h');
                     return o;
                 }()),
                 FormatError);
}

} // namespace
