/*
 * Keeps one value per row of the options table, by row index, and converts between control names,
 * stored texts and the options record. Names resolve to rows without regard to case, and a name of
 * the wrong kind throws. The hidden-folder list is held apart in sorted order and travels through
 * the ebHiddenDirs text as CRLF-ended lines. LoadDialog resets, reads the store, then parses the
 * folder text. Confirm writes the folder text back before saving, so the store sees the current
 * list.
 */
#include "authoring/OptionsModel.h"

#include "authoring/Profiles.h"
#include "core/CaseFold.h"
#include "core/Registry.h"

#include <algorithm>
#include <stdexcept>

namespace fw::authoring {

using Kind = ControlKind;

// An edit row starts with its start text and state 0, and any other row starts with state 1 or 0.
// Radio rows take their states as given, with no group clearing.
OptionsModel::OptionsModel() {
    for (const OptionsControl& row : OptionsControls())
        values_.push_back(row.Kind == Kind::Edit ? ControlValue{row.StartText, 0}
                                                 : ControlValue{{}, row.StartChecked ? 1 : 0});
}

OptionsModel::~OptionsModel() = default;

// A linear search that returns the first row whose name matches without regard to case, and throws
// std::invalid_argument for a name the table lacks.
size_t OptionsModel::Row(std::string_view name) const {
    const auto rows = OptionsControls();
    for (size_t row = 0; row < rows.size(); ++row)
        if (SameTextIgnoreCase(rows[row].Name, name)) return row;
    throw std::invalid_argument("options dialog has no control \"" + std::string(name) + "\"");
}

// The kind test compares only edit against not edit, so a radio button passes wherever a check box
// does.
size_t OptionsModel::RowOfKind(std::string_view name, bool edit, const char* fault) const {
    const size_t row = Row(name);
    if ((OptionsControls()[row].Kind == Kind::Edit) != edit)
        throw std::invalid_argument("\"" + std::string(name) + "\" " + fault);
    return row;
}

std::string OptionsModel::Text(std::string_view control) const {
    return values_[RowOfKind(control, true, "is no edit box")].Text;
}

void OptionsModel::SetText(std::string_view control, std::string_view text) {
    values_[RowOfKind(control, true, "is no edit box")].Text = std::string(text);
}

// Only state 1 reads as checked, so a grayed check box (state 2) reads as unchecked.
bool OptionsModel::Checked(std::string_view control) const {
    return values_[RowOfKind(control, false, "is an edit box")].State == 1;
}

// Goes through SetRowState so that checking a radio button clears the others. Unchecking one
// leaves no button selected.
void OptionsModel::SetChecked(std::string_view control, bool checked) {
    SetRowState(RowOfKind(control, false, "is an edit box"), checked ? 1 : 0);
}

CheckBoxState OptionsModel::State(std::string_view control) const {
    const size_t row = Row(control);
    if (OptionsControls()[row].Kind != Kind::CheckBox)
        throw std::invalid_argument("\"" + std::string(control) + "\" is no check box");
    return CheckBoxState(values_[row].State);
}

void OptionsModel::SetState(std::string_view control, CheckBoxState state) {
    const size_t row = Row(control);
    if (OptionsControls()[row].Kind != Kind::CheckBox)
        throw std::invalid_argument("\"" + std::string(control) + "\" is no check box");
    SetRowState(row, int32_t(state));
}

// Selecting rbMax, for example, sets its state to 1 and the four other radio rows to 0. Check
// boxes and edits are never touched here.
void OptionsModel::SetRowState(size_t row, int32_t state) {
    values_[row].State = state;
    // A selected radio button clears the others of its group (all five share one).
    const auto rows = OptionsControls();
    if (rows[row].Kind == Kind::RadioButton && state == 1) {
        for (size_t other = 0; other < rows.size(); ++other)
            if (other != row && rows[other].Kind == Kind::RadioButton) values_[other].State = 0;
    }
}

std::string OptionsModel::StoredText(size_t row) const {
    const OptionsControl& control = OptionsControls()[row];
    if (control.Kind == Kind::Edit) return values_[row].Text;
    // The state indexes the kind's texts, so state 2 of a check box is stored as "cbGrayed".
    return std::string(StateTexts(control.Kind)[size_t(values_[row].State)]);
}

void OptionsModel::TakeStoredText(size_t row, std::string_view text) {
    const OptionsControl& control = OptionsControls()[row];
    if (control.Kind == Kind::Edit) {
        values_[row].Text = std::string(text);
        return;
    }
    // A text that names no state of the control leaves it as it is, so a damaged store
    // never leaves the dialog unusable.
    const auto texts = StateTexts(control.Kind);
    for (size_t state = 0; state < texts.size(); ++state) {
        if (SameTextIgnoreCase(texts[state], text)) {
            // The texts are matched without regard to case, so "true" selects a radio button and
            // clears the rest of its group.
            if (int32_t(state) != values_[row].State) SetRowState(row, int32_t(state));
            return;
        }
    }
}

// A folder that equals one already held, ignoring case, is refused with false. Otherwise it is
// inserted after every entry whose folded form is not greater than its own, which keeps the list
// sorted by folded case: "Bin" goes between "alpha" and "Cats".
bool OptionsModel::AddDir(std::string_view folder) {
    for (const auto& dir : dirList_)
        if (SameTextIgnoreCase(dir, folder)) return false;
    const std::string key = FoldCase(folder);
    auto at = std::upper_bound(
        dirList_.begin(), dirList_.end(), key,
        [](const std::string& k, const std::string& dir) { return k < FoldCase(dir); });
    dirList_.insert(at, std::string(folder));
    return true;
}

void OptionsModel::DeleteDir(size_t index) {
    // An index past the end is ignored rather than thrown on.
    if (index < dirList_.size()) dirList_.erase(dirList_.begin() + std::ptrdiff_t(index));
}

ControlStates OptionsModel::States() const {
    ControlStates states;
    const auto rows = OptionsControls();
    for (size_t row = 0; row < rows.size(); ++row)
        states[rows[row].Name] = StoredText(row);
    return states;
}

// A row with no matching entry keeps its value, and entries that name no control are ignored. The
// first match depends on the order in which states are iterated.
void OptionsModel::ApplyStates(const ControlStates& states) {
    const auto rows = OptionsControls();
    for (size_t row = 0; row < rows.size(); ++row) {
        // The first name that matches without regard to case.
        for (const auto& [name, text] : states) {
            if (SameTextIgnoreCase(name, rows[row].Name)) {
                TakeStoredText(row, text);
                break;
            }
        }
    }
}

OptionsRecord OptionsModel::BuildOptions() const {
    OptionsRecord o;
    const auto rows = OptionsControls();
    for (size_t row = 0; row < rows.size(); ++row) {
        const OptionsControl& def = rows[row];
        const ControlValue& value = values_[row];
        // A flag is the ticked state XORed with Inverted. A grayed box counts as unticked, and
        // turns the flag on when the row is inverted.
        if (def.Flag) o.*def.Flag = (value.State == 1) != def.Inverted;
        // The text goes through DecimalOr, so empty Wide text becomes 800.
        if (def.Number) o.*def.Number = DecimalOr(value.Text, def.Fallback);
        if (def.Text) o.*def.Text = value.Text;
    }
    return o;
}

// Only the controls named here change. Others, such as cbHistory or ebTargetFrame, keep their
// current values. Emptying Wide and High puts their fallbacks back, and rbNormal is selected
// through SetChecked, which clears the other radio buttons.
void OptionsModel::ResetOptions() {
    for (const char* name :
         {"ebOutputFile", "ebTranslationFile", "ebIcon", "Wide", "High", "ebHiddenDirs"})
        SetText(name, "");
    dirList_.clear();
    for (const char* name : {"cbExternalAccess", "cbStandardHelp", "cbEmbed", "cbSortSearch"})
        SetChecked(name, false);
    for (const char* name : {"cbCopy", "cbPrint", "cbContext", "cbAdBar", "cbCoolBar",
                             "cbStatusBar", "cbMenu", "cbVscroll", "cbToolbarText"})
        SetChecked(name, true);
    SetChecked("rbNormal", true);
    SetText("ebEmailFrom", kDefaultEmailFrom);
}

namespace {
// For example, optionsKey "X" gives "X\" followed by kOptionsSection.
std::string SectionKey(const std::string& optionsKey) {
    return optionsKey + "\\" + std::string(kOptionsSection);
}
} // namespace

void OptionsModel::LoadOptions(Registry& registry, const std::string& optionsKey) {
    const std::string key = SectionKey(optionsKey);
    const auto rows = OptionsControls();
    // Only string values are the dialog's; a missing value or one of another type leaves
    // the control as it is.
    for (size_t row = 0; row < rows.size(); ++row)
        if (auto text = registry.FindString(key, rows[row].Name)) TakeStoredText(row, *text);
}

// Every row is written, including edits that fill no record field and are read by the compile
// straight from the store.
void OptionsModel::SaveOptions(Registry& registry, const std::string& optionsKey) {
    const std::string key = SectionKey(optionsKey);
    const auto rows = OptionsControls();
    for (size_t row = 0; row < rows.size(); ++row)
        registry.WriteString(key, rows[row].Name, StoredText(row));
}

void OptionsModel::LoadDialog(Registry& registry, const std::string& optionsKey) {
    // A store that fails on the way leaves the model as it was, not half loaded.
    const std::vector<ControlValue> values = values_;
    const std::vector<std::string> dirs = dirList_;
    try {
        // Resetting first means the reset controls that the store lacks get their reset values,
        // not the previous ones. LoadDirList comes last because it parses the ebHiddenDirs text
        // the store has just filled.
        ResetOptions();
        LoadOptions(registry, optionsKey);
        LoadDirList();
    } catch (...) {
        values_ = values;
        dirList_ = dirs;
        throw;
    }
}

void OptionsModel::Confirm(Registry& registry, const std::string& optionsKey) {
    // Must come before SaveOptions, or the store would receive the folder text from before the
    // user's edits.
    StoreDirList();
    SaveOptions(registry, optionsKey);
    EnsurePageId(registry, optionsKey);
}

// Each folder is followed by CRLF, so {"a", "b"} becomes "a\r\nb\r\n" and an empty list becomes
// "".
void OptionsModel::StoreDirList() {
    std::string text;
    for (const auto& dir : dirList_)
        text += dir + "\r\n";
    SetText("ebHiddenDirs", text);
}

// A line may end in CR, LF or CRLF. Each folder goes through AddDir, so "b\r\na\r\nA" yields {"a",
// "b"}, with "A" dropped as a duplicate.
void OptionsModel::LoadDirList() {
    dirList_.clear();
    const std::string text = Text("ebHiddenDirs");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // Empty lines name no folder.
        if (end > start) AddDir(std::string_view(text).substr(start, end - start));
        start = end;
        if (start < text.size() && text[start] == '\r') ++start;
        if (start < text.size() && text[start] == '\n') ++start;
    }
}

} // namespace fw::authoring
