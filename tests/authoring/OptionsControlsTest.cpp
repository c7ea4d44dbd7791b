// The options record built from the dialog's controls: the one table of controls says
// which field each fills.
#include "authoring/OptionsControls.h"
#include "authoring/OptionsModel.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace fw::authoring {
namespace {

// Starts from a fresh model, so an empty ControlStates yields the dialog's initial record and any
// named states override only those controls.
OptionsRecord Build(const ControlStates& states) {
    OptionsModel model;
    model.ApplyStates(states);
    return model.BuildOptions();
}

TEST(OptionsControls, InitialDialogStateGivesTheDefaults) {
    const OptionsRecord o = Build({});
    EXPECT_EQ(o, OptionsRecord{});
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
    // Concatenating the three strings checks, in one comparison, that all of them are empty.
    EXPECT_EQ(o.TargetFrame + o.EncryptionKey + o.HelpFile, "");
    EXPECT_EQ(o.EmailFrom, kDefaultEmailFrom);
}

TEST(OptionsControls, NumberTextsFallBackToTheirDefaults) {
    struct Case {
        const char* text;
        int32_t width, slots;
    };
    // A number text counts only when the whole text is a decimal number, and leading spaces are
    // allowed. "  64", "-5" and "0" are taken, while "10x", "0x10", "12 " and the overflowing
    // "99999999999" fall back to the defaults.
    const Case cases[] = {
        {"", 800, 8}, {"1024", 1024, 1024},    {"10x", 800, 8},  {"  64", 64, 64}, {"-5", -5, -5},
        {"0", 0, 0},  {"99999999999", 800, 8}, {"0x10", 800, 8}, {"12 ", 800, 8},
    };
    for (const auto& c : cases) {
        const auto o = Build({{"Wide", c.text},
                              {"High", c.text},
                              {"CacheSlots", c.text},
                              {"CacheSlotSize", c.text}});
        EXPECT_EQ(o.Width, c.width) << '"' << c.text << '"';
        // No case sets a valid 800 or 8, so 800 marks a fallback width, where Height falls back to
        // 600. Likewise 8 marks fallback slots, where CacheSlotSize falls back to 131072.
        EXPECT_EQ(o.Height, c.width == 800 ? 600 : c.width) << c.text;
        EXPECT_EQ(o.CacheSlots, c.slots) << c.text;
        EXPECT_EQ(o.CacheSlotSize, c.slots == 8 ? 131072 : c.slots) << c.text;
    }
}

TEST(OptionsControls, EveryFieldOfTheRecordHasItsControl) {
    // Every control is set away from its start state, so a control wired to the wrong field or not
    // wired at all shows up in the comparison below.
    const auto o = Build({
        {"cbCopy", "cbUnchecked"},
        {"cbPrint", "cbUnchecked"},
        {"cbContext", "cbUnchecked"},
        {"cbViewSource", "cbUnchecked"},
        {"cbHistory", "cbUnchecked"},
        {"cbFavorites", "cbUnchecked"},
        {"cbSearch", "cbUnchecked"},
        {"cbUserHelp", "cbUnchecked"},
        {"cbStandardHelp", "cbChecked"},
        {"rbStartAt", "True"},
        {"Wide", "1234"},
        {"High", "567"},
        {"ebTargetFrame", "main"},
        {"ebEncryptionKey", "秘密"},
        {"ebHelpFile", "help.hlp"},
        {"ebEmailFrom", "ann@example.com"},
        {"CBOPTIMIZESEARCHING", "cbChecked"}, // names are compared without regard to case
        {"cbAdBar", "cbUnchecked"},
        {"cbCoolBar", "cbUnchecked"},
        {"cbToolbarText", "cbUnchecked"},
        {"cbStatusBar", "cbUnchecked"},
        {"cbMenu", "cbGrayed"}, // grayed is not ticked
        {"cbEncryptFeedback", "cbChecked"},
        {"cbExternalAccess", "cbChecked"},
        {"cbVscroll", "cbUnchecked"}, // the record holds its opposite
        {"cbInlineEmail", "cbChecked"},
        {"cbSortSearch", "cbChecked"},
        {"CacheSlots", "3"},
        {"CacheSlotSize", "4096"},
    });
    // Starts from the default record and changes only the fields the states above should reach.
    OptionsRecord expected;
    expected.AllowCopy = expected.AllowPrint = expected.AllowContextMenu =
        expected.AllowViewSource = expected.AllowHistory = expected.AllowFavorites =
            expected.AllowSearch = expected.AllowUserHelp = false;
    expected.StandardHelp = true;
    expected.SizeNormal = false; // selecting a radio button clears the rest of its group
    expected.SizeStartAt = true;
    expected.Width = 1234;
    expected.Height = 567;
    expected.TargetFrame = "main";
    expected.EncryptionKey = "秘密";
    expected.HelpFile = "help.hlp";
    expected.EmailFrom = "ann@example.com";
    expected.OptimiseSearching = true;
    expected.ShowAddressBar = expected.ShowCoolBar = expected.ToolbarText = expected.ShowStatusBar =
        expected.ShowMenu = false;
    expected.EncryptFeedback = expected.AllowExternal = expected.NoScrollBars =
        expected.InlineEmail = expected.SortSearch = true;
    expected.CacheSlots = 3;
    expected.CacheSlotSize = 4096;
    EXPECT_EQ(o, expected);

    // No two controls fill one field, and every name is one control's.
    std::set<std::string> names;
    // Names are kept exactly as written here, case included. The sum allows zero, so a control may
    // fill no field at all, but never more than one.
    for (const OptionsControl& c : OptionsControls()) {
        EXPECT_TRUE(names.insert(c.Name).second) << c.Name;
        EXPECT_LE(int(c.Flag != nullptr) + int(c.Number != nullptr) + int(c.Text != nullptr), 1)
            << c.Name;
    }
}

// The window-size buttons as stored, loaded in the dialog's order: selecting one clears
// the others, clearing one leaves the others as they are, so a record may have none.
TEST(OptionsControls, WindowSizeButtonsAsStored) {
    using Flags = std::array<bool, 5>; // normal, maximised, kiosk, start at, fixed
    // Each case's states are applied in the order listed. Clearing rbNormal alone leaves no button
    // set, and setting rbMax after rbNormal leaves only maximised. Clearing rbStartAt after
    // setting rbClean keeps kiosk.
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
        const OptionsRecord o = Build(c.states);
        EXPECT_EQ((Flags{o.SizeNormal, o.SizeMaximised, o.Kiosk, o.SizeStartAt, o.SizeFixed}),
                  c.flags)
            << ::testing::PrintToString(c.states);
    }
}

} // namespace
} // namespace fw::authoring
