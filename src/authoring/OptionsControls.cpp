/*
 * Builds the options dialog's table of stored controls, one row per control, and hands out the
 * texts each kind of control is stored as. Small builders fill only the members that matter to a
 * kind: an edit may fill a text or a number field, and a check box or radio button fills a flag.
 * The table's row order is what OptionsModel indexes its values by, so adding, removing or moving
 * a row shifts every value after it.
 */
#include "authoring/OptionsControls.h"

namespace fw::authoring {

namespace {

using O = OptionsRecord;
using K = ControlKind;

// A plain edit fills no record field, so the record never sees its text.
OptionsControl Edit(const char* name, const char* start = "") {
    return {name, K::Edit, start};
}
OptionsControl TextEdit(const char* name, std::string O::*field, const char* start = "") {
    OptionsControl c{name, K::Edit, start};
    c.Text = field;
    return c;
}
// The start text and the fallback are given apart: a start text of "" is no decimal integer, so
// the fallback is what the record gets.
OptionsControl NumberEdit(const char* name, int32_t O::*field, int32_t fallback,
                          const char* start) {
    OptionsControl c{name, K::Edit, start};
    c.Number = field;
    c.Fallback = fallback;
    return c;
}
// With no field the box only keeps its stored state, as with cbEmbed. With inverted set, a ticked
// box writes false: cbVscroll ticked gives NoScrollBars false.
OptionsControl Box(const char* name, bool ticked, bool O::*field = nullptr, bool inverted = false) {
    OptionsControl c{name, K::CheckBox, "", ticked};
    c.Flag = field;
    c.Inverted = inverted;
    return c;
}
// Every radio row is treated by OptionsModel as one group, so only one row of this kind may start
// selected here.
OptionsControl Radio(const char* name, bool selected, bool O::*field) {
    OptionsControl c{name, K::RadioButton, "", selected};
    c.Flag = field;
    return c;
}

const OptionsControl kControls[] = {
    // 通用 (general)
    Edit("ebOutputFile"),
    NumberEdit("CacheSlots", &O::CacheSlots, 8, "8"),
    NumberEdit("CacheSlotSize", &O::CacheSlotSize, 131072, "131072"),
    // 功能 (functions)
    Box("cbCopy", true, &O::AllowCopy),
    Box("cbPrint", true, &O::AllowPrint),
    Box("cbContext", true, &O::AllowContextMenu),
    Box("cbViewSource", true, &O::AllowViewSource),
    Box("cbHistory", true, &O::AllowHistory),
    Box("cbFavorites", true, &O::AllowFavorites),
    Box("cbSearch", true, &O::AllowSearch),
    Box("cbUserHelp", true, &O::AllowUserHelp),
    Box("cbOptimizeSearching", false, &O::OptimiseSearching),
    TextEdit("ebTargetFrame", &O::TargetFrame),
    Box("cbSortSearch", false, &O::SortSearch),
    Box("cbExternalAccess", false, &O::AllowExternal),
    Box("cbStandardHelp", false, &O::StandardHelp),
    TextEdit("ebHelpFile", &O::HelpFile),
    Box("cbEmbed", false),
    // 外观 (appearance): the five radio buttons are one group
    Radio("rbNormal", true, &O::SizeNormal),
    Radio("rbMax", false, &O::SizeMaximised),
    Radio("rbClean", false, &O::Kiosk),
    Radio("rbStartAt", false, &O::SizeStartAt),
    Radio("rbFix", false, &O::SizeFixed),
    NumberEdit("Wide", &O::Width, 800, ""),
    NumberEdit("High", &O::Height, 600, ""),
    Box("cbAdBar", true, &O::ShowAddressBar),
    Box("cbCoolBar", true, &O::ShowCoolBar),
    Box("cbToolbarText", true, &O::ToolbarText),
    Box("cbStatusBar", true, &O::ShowStatusBar),
    Box("cbMenu", true, &O::ShowMenu),
    Box("cbVscroll", true, &O::NoScrollBars, /*inverted=*/true),
    Edit("ebTranslationFile"),
    // 杂项 (miscellaneous)
    Edit("ebLogo"),
    Edit("ebIcon"),
    Edit("ebSplashScreen"),
    Edit("ebSecs", "5"),
    // 反馈 (feedback)
    Edit("ebSMTPServer"),
    TextEdit("ebEmailFrom", &O::EmailFrom, kDefaultEmailFrom.data()),
    Box("cbInlineEmail", false, &O::InlineEmail),
    Box("cbEncryptFeedback", false, &O::EncryptFeedback),
    TextEdit("ebEncryptionKey", &O::EncryptionKey),
    // 目录 (folders): the folder list travels as text
    Edit("ebHiddenDirs"),
};

} // namespace

std::span<const OptionsControl> OptionsControls() {
    return kControls;
}

// A state's index into the returned span is the value OptionsModel keeps for it, so check box 2 is
// "cbGrayed" and radio 1 is "True". The order must not change or stored states would read back as
// other states.
std::span<const std::string_view> StateTexts(ControlKind kind) {
    static constexpr std::string_view kCheckBox[] = {"cbUnchecked", "cbChecked", "cbGrayed"};
    static constexpr std::string_view kRadioButton[] = {"False", "True"};
    switch (kind) {
    case ControlKind::Edit:
        return {};
    case ControlKind::CheckBox:
        return kCheckBox;
    case ControlKind::RadioButton:
        return kRadioButton;
    }
    // Reached only for a kind value outside the three enumerators, which then has no state texts.
    return {};
}

} // namespace fw::authoring
