#pragma once
// The options dialog's stored controls, one row each, in the dialog's creation order (page
// by page: "通用", "功能", "外观", "杂项", "反馈", "目录"): the design name, the kind of
// control, its start value, and the field of the options record it fills. The options
// model, its store, profiles and the dialog window all work from this one table; controls
// with no field (the output file, the icon, the folder list ...) are read by the compile
// directly.

#include "core/CompilerOptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fw::authoring {

enum class ControlKind { Edit, CheckBox, RadioButton };

struct OptionsControl {
    const char* Name; // design name: "ebOutputFile", "cbCopy", "rbNormal" ...
    ControlKind Kind;
    // Start value: an edit's text; for a check box or radio button, ticked or selected.
    const char* StartText = "";
    bool StartChecked = false;

    // The record field it fills, if any: a check box or radio button fills a flag (a check
    // box may fill its opposite), a number edit a number (its fallback when the text is no
    // decimal integer), a text edit a string.
    bool OptionsRecord::*Flag = nullptr;
    bool Inverted = false;
    int32_t OptionsRecord::*Number = nullptr;
    int32_t Fallback = 0;
    std::string OptionsRecord::*Text = nullptr;
};

// The whole table.
std::span<const OptionsControl> OptionsControls();

// The texts the store keeps for a control's states, in state order: none for an edit box
// (it keeps its text), "cbUnchecked", "cbChecked", "cbGrayed" for a check box, "False",
// "True" for a radio button.
std::span<const std::string_view> StateTexts(ControlKind kind);

} // namespace fw::authoring
