#include "core/CompilerOptions.h"

#include "core/Scramble.h"
#include "core/StreamStrings.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace fw {

namespace {

constexpr size_t kReservedHead = 49;

using Flag = bool TCompilerOptions::*;

struct CheckBox {
    const char* control;
    Flag field;
    bool inverted; // the field holds the opposite of the tick
};

// Check boxes of the options dialog and the fields they fill.
constexpr CheckBox kCheckBoxes[] = {
    {"cbCopy", &TCompilerOptions::AllowCopy, false},
    {"cbPrint", &TCompilerOptions::AllowPrint, false},
    {"cbContext", &TCompilerOptions::AllowContextMenu, false},
    {"cbViewSource", &TCompilerOptions::AllowViewSource, false},
    {"cbHistory", &TCompilerOptions::AllowHistory, false},
    {"cbFavorites", &TCompilerOptions::AllowFavorites, false},
    {"cbSearch", &TCompilerOptions::AllowSearch, false},
    {"cbUserHelp", &TCompilerOptions::AllowUserHelp, false},
    {"cbStandardHelp", &TCompilerOptions::StandardHelp, false},
    {"cbOptimizeSearching", &TCompilerOptions::OptimiseSearching, false},
    {"cbAdBar", &TCompilerOptions::ShowAddressBar, false},
    {"cbCoolBar", &TCompilerOptions::ShowCoolBar, false},
    {"cbToolbarText", &TCompilerOptions::ToolbarText, false},
    {"cbStatusBar", &TCompilerOptions::ShowStatusBar, false},
    {"cbMenu", &TCompilerOptions::ShowMenu, false},
    {"cbEncryptFeedback", &TCompilerOptions::EncryptFeedback, false},
    {"cbExternalAccess", &TCompilerOptions::AllowExternal, false},
    {"cbVscroll", &TCompilerOptions::NoScrollBars, true},
    {"cbInlineEmail", &TCompilerOptions::InlineEmail, false},
    {"cbSortSearch", &TCompilerOptions::SortSearch, false},
};

struct RadioButton {
    const char* control;
    Flag field;
};

// The one group of radio buttons, in the dialog's order.
constexpr RadioButton kRadioButtons[] = {
    {"rbNormal", &TCompilerOptions::SizeNormal}, {"rbMax", &TCompilerOptions::SizeMaximised},
    {"rbClean", &TCompilerOptions::Kiosk},       {"rbStartAt", &TCompilerOptions::SizeStartAt},
    {"rbFix", &TCompilerOptions::SizeFixed},
};

struct NumberEdit {
    const char* control;
    int32_t TCompilerOptions::*field;
    int32_t fallback;
};

constexpr NumberEdit kNumberEdits[] = {
    {"Wide", &TCompilerOptions::Width, 800},
    {"High", &TCompilerOptions::Height, 600},
    {"CacheSlots", &TCompilerOptions::CacheSlots, 8},
    {"CacheSlotSize", &TCompilerOptions::CacheSlotSize, 131072},
};

struct TextEdit {
    const char* control;
    std::string TCompilerOptions::*field;
};

constexpr TextEdit kTextEdits[] = {
    {"ebTargetFrame", &TCompilerOptions::TargetFrame},
    {"ebEncryptionKey", &TCompilerOptions::EncryptionKey},
    {"ebHelpFile", &TCompilerOptions::HelpFile},
    {"ebEmailFrom", &TCompilerOptions::EmailFrom},
};

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const std::string* Lookup(const ControlStates& states, std::string_view control) {
    const auto it = states.find(std::string(control));
    if (it != states.end()) return &it->second;
    for (const auto& [name, value] : states)
        if (SameAscii(name, control)) return &value;
    return nullptr;
}

bool ReadFlag(ByteReader& in, std::string_view field) {
    return in.ReadU8(field) != 0;
}

void WriteFlag(ByteWriter& out, bool value) {
    out.WriteU8(value ? 1 : 0);
}

} // namespace

int32_t DecimalOr(std::string_view text, int32_t fallback) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    text.remove_prefix(i);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return fallback;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

TCompilerOptions TCompilerOptions::CreateFromStream(ByteReader& in) {
    ByteReader::Scope scope(in, "options record");
    TCompilerOptions o;
    in.Skip(kReservedHead, "reserved bytes");
    o.AllowCopy = ReadFlag(in, "AllowCopy");
    o.AllowPrint = ReadFlag(in, "AllowPrint");
    o.AllowContextMenu = ReadFlag(in, "AllowContextMenu");
    o.AllowViewSource = ReadFlag(in, "AllowViewSource");
    o.AllowHistory = ReadFlag(in, "AllowHistory");
    o.AllowFavorites = ReadFlag(in, "AllowFavorites");
    o.AllowSearch = ReadFlag(in, "AllowSearch");
    o.AllowUserHelp = ReadFlag(in, "AllowUserHelp");
    o.StandardHelp = ReadFlag(in, "StandardHelp");
    o.SizeNormal = ReadFlag(in, "SizeNormal");
    o.SizeMaximised = ReadFlag(in, "SizeMaximised");
    o.Kiosk = ReadFlag(in, "Kiosk");
    o.SizeStartAt = ReadFlag(in, "SizeStartAt");
    o.SizeFixed = ReadFlag(in, "SizeFixed");
    o.Width = in.ReadI32("Width");
    o.Height = in.ReadI32("Height");
    o.TargetFrame = ReadStreamCString(in, "TargetFrame").value_or(std::string());
    o.EncryptionKey = ReadScrambledShortString(in, "EncryptionKey");
    o.HelpFile = ReadScrambledShortString(in, "HelpFile");
    o.EmailFrom = ReadScrambledShortString(in, "EmailFrom");
    o.OptimiseSearching = ReadFlag(in, "OptimiseSearching");
    o.ShowAddressBar = ReadFlag(in, "ShowAddressBar");
    o.ShowCoolBar = ReadFlag(in, "ShowCoolBar");
    in.Skip(1, "reserved byte");
    o.ToolbarText = ReadFlag(in, "ToolbarText");
    o.ShowStatusBar = ReadFlag(in, "ShowStatusBar");
    o.ShowMenu = ReadFlag(in, "ShowMenu");
    o.EncryptFeedback = ReadFlag(in, "EncryptFeedback");
    o.AllowExternal = ReadFlag(in, "AllowExternal");
    o.NoScrollBars = ReadFlag(in, "NoScrollBars");
    o.InlineEmail = ReadFlag(in, "InlineEmail");
    o.SortSearch = ReadFlag(in, "SortSearch");
    o.CacheSlots = in.ReadI32("CacheSlots");
    o.CacheSlotSize = in.ReadI32("CacheSlotSize");
    return o;
}

void TCompilerOptions::SaveToStream(ByteWriter& out) const {
    out.WriteZeros(kReservedHead);
    for (bool flag : {AllowCopy, AllowPrint, AllowContextMenu, AllowViewSource, AllowHistory,
                      AllowFavorites, AllowSearch, AllowUserHelp, StandardHelp, SizeNormal,
                      SizeMaximised, Kiosk, SizeStartAt, SizeFixed})
        WriteFlag(out, flag);
    out.WriteI32(Width);
    out.WriteI32(Height);
    WriteStreamCString(out, std::string_view(TargetFrame), "TargetFrame");
    // The key is a secret: one too long to store is refused here, where the message can
    // give its length instead of quoting it. (It is stored up to a scramble byte.)
    const size_t keyStored =
        std::min(EncryptionKey.find(char(kScrambleByte)), EncryptionKey.size());
    if (keyStored > kShortStringMax)
        throw FormatError(out.name() + ": EncryptionKey is " + std::to_string(keyStored) +
                          " bytes long; at most 255 bytes can be stored");
    WriteScrambledShortString(out, EncryptionKey, "EncryptionKey");
    WriteScrambledShortString(out, HelpFile, "HelpFile");
    WriteScrambledShortString(out, EmailFrom, "EmailFrom");
    WriteFlag(out, OptimiseSearching);
    WriteFlag(out, ShowAddressBar);
    WriteFlag(out, ShowCoolBar);
    out.WriteU8(0);
    for (bool flag : {ToolbarText, ShowStatusBar, ShowMenu, EncryptFeedback, AllowExternal,
                      NoScrollBars, InlineEmail, SortSearch})
        WriteFlag(out, flag);
    out.WriteI32(CacheSlots);
    out.WriteI32(CacheSlotSize);
}

TCompilerOptions TCompilerOptions::FromControlStates(const ControlStates& states) {
    TCompilerOptions o;
    for (const auto& box : kCheckBoxes) {
        if (const std::string* text = Lookup(states, box.control)) {
            const bool ticked = SameAscii(*text, "cbChecked");
            o.*box.field = box.inverted ? !ticked : ticked;
        }
    }
    // Loaded in the dialog's order, as the filer sets them: selecting a button clears the
    // others of its group, clearing one leaves the others as they are.
    for (const auto& radio : kRadioButtons) {
        const std::string* text = Lookup(states, radio.control);
        if (!text) continue;
        if (SameAscii(*text, "True")) {
            for (const auto& other : kRadioButtons)
                o.*other.field = false;
            o.*radio.field = true;
        } else {
            o.*radio.field = false;
        }
    }
    for (const auto& edit : kNumberEdits)
        if (const std::string* text = Lookup(states, edit.control))
            o.*edit.field = DecimalOr(*text, edit.fallback);
    for (const auto& edit : kTextEdits)
        if (const std::string* text = Lookup(states, edit.control)) o.*edit.field = *text;
    return o;
}

ControlStates TCompilerOptions::ToControlStates() const {
    ControlStates states;
    for (const auto& box : kCheckBoxes) {
        const bool ticked = box.inverted ? !(this->*box.field) : this->*box.field;
        states[box.control] = ticked ? "cbChecked" : "cbUnchecked";
    }
    for (const auto& radio : kRadioButtons)
        states[radio.control] = this->*radio.field ? "True" : "False";
    for (const auto& edit : kNumberEdits)
        states[edit.control] = std::to_string(this->*edit.field);
    for (const auto& edit : kTextEdits)
        states[edit.control] = this->*edit.field;
    return states;
}

} // namespace fw
