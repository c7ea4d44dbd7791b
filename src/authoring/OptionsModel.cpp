#include "authoring/OptionsModel.h"

#include "authoring/Profiles.h"
#include "authoring/RegistryFiler.h"
#include "core/CaseFold.h"

#include <algorithm>
#include <stdexcept>

namespace fw::authoring {

namespace {

using Kind = ControlKind;

const TPropInfo kTextProp{"Text", TTypeKind::String, true, {}};
const TPropInfo kStateProp{
    "State", TTypeKind::Enumeration, true, {"cbUnchecked", "cbChecked", "cbGrayed"}};
const TPropInfo kCheckedProp{"Checked", TTypeKind::Enumeration, true, {"False", "True"}};

} // namespace

class OptionsModel::Control final : public TFilerControl {
public:
    Control(OptionsModel& owner, const OptionsControl& def)
        : owner_(owner), def_(def), name_(def.Name), kind_(def.Kind) {
        if (kind_ == Kind::Edit)
            text_ = def.StartText;
        else
            ord_ = def.StartChecked ? 1 : 0;
    }

    const OptionsControl& def() const { return def_; }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    void setText(std::string_view text) { text_ = std::string(text); }
    int32_t ord() const { return ord_; }
    void setOrd(int32_t value) {
        ord_ = value;
        // A selected radio button clears the others of its group (all five share one).
        if (kind_ == Kind::RadioButton && value == 1) {
            for (auto& other : owner_.controls_)
                if (other.get() != this && other->kind_ == Kind::RadioButton) other->ord_ = 0;
        }
    }

    std::string ClassName() const override {
        switch (kind_) {
        case Kind::Edit:
            return "TEdit";
        case Kind::CheckBox:
            return "TCheckBox";
        case Kind::RadioButton:
            return "TRadioButton";
        }
        return {};
    }
    std::string Name() const override { return name_; }
    const TPropInfo* FindProperty(std::string_view name) const override {
        const TPropInfo* prop = kind_ == Kind::Edit       ? &kTextProp
                                : kind_ == Kind::CheckBox ? &kStateProp
                                                          : &kCheckedProp;
        return SameTextIgnoreCase(prop->Name, name) ? prop : nullptr;
    }
    int32_t GetOrdProp(const TPropInfo&) const override { return ord_; }
    void SetOrdProp(const TPropInfo& prop, int32_t value) override {
        if (value >= 0 && size_t(value) < prop.EnumNames.size()) setOrd(value);
    }
    std::string GetStrProp(const TPropInfo&) const override { return text_; }
    void SetStrProp(const TPropInfo&, std::string_view value) override { setText(value); }

private:
    OptionsModel& owner_;
    const OptionsControl& def_;
    std::string name_;
    Kind kind_;
    std::string text_;
    int32_t ord_ = 0;
};

OptionsModel::OptionsModel() {
    for (const OptionsControl& def : OptionsControls())
        controls_.push_back(std::make_unique<Control>(*this, def));
}

OptionsModel::~OptionsModel() = default;

OptionsModel::Control& OptionsModel::Find(std::string_view name) const {
    for (const auto& control : controls_)
        if (SameTextIgnoreCase(control->Name(), name)) return *control;
    throw std::invalid_argument("options dialog has no control \"" + std::string(name) + "\"");
}

std::string OptionsModel::Text(std::string_view control) const {
    const Control& c = Find(control);
    if (c.kind() != Kind::Edit)
        throw std::invalid_argument("\"" + std::string(control) + "\" is no edit box");
    return c.text();
}

void OptionsModel::SetText(std::string_view control, std::string_view text) {
    Control& c = Find(control);
    if (c.kind() != Kind::Edit)
        throw std::invalid_argument("\"" + std::string(control) + "\" is no edit box");
    c.setText(text);
}

bool OptionsModel::Checked(std::string_view control) const {
    const Control& c = Find(control);
    if (c.kind() == Kind::Edit)
        throw std::invalid_argument("\"" + std::string(control) + "\" is an edit box");
    return c.ord() == 1;
}

void OptionsModel::SetChecked(std::string_view control, bool checked) {
    Control& c = Find(control);
    if (c.kind() == Kind::Edit)
        throw std::invalid_argument("\"" + std::string(control) + "\" is an edit box");
    c.setOrd(checked ? 1 : 0);
}

CheckBoxState OptionsModel::State(std::string_view control) const {
    const Control& c = Find(control);
    if (c.kind() != Kind::CheckBox)
        throw std::invalid_argument("\"" + std::string(control) + "\" is no check box");
    return CheckBoxState(c.ord());
}

void OptionsModel::SetState(std::string_view control, CheckBoxState state) {
    Control& c = Find(control);
    if (c.kind() != Kind::CheckBox)
        throw std::invalid_argument("\"" + std::string(control) + "\" is no check box");
    c.setOrd(int32_t(state));
}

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
    if (index < dirList_.size()) dirList_.erase(dirList_.begin() + std::ptrdiff_t(index));
}

std::vector<TFilerControl*> OptionsModel::Controls() {
    std::vector<TFilerControl*> result;
    for (auto& control : controls_)
        result.push_back(control.get());
    return result;
}

ControlStates OptionsModel::States() const {
    ControlStates states;
    for (const auto& control : controls_) {
        const TPropInfo* prop = GetDataProperty(*control);
        if (!prop) continue;
        if (prop->Kind == TTypeKind::String)
            states[control->Name()] = control->GetStrProp(*prop);
        else
            states[control->Name()] = prop->EnumNames[size_t(control->GetOrdProp(*prop))];
    }
    return states;
}

namespace {
// A filer over a name -> text map, for ApplyStates.
class StatesFiler final : public TDataFiler {
public:
    explicit StatesFiler(const ControlStates& states) : states_(states) {}
    std::string ReadString(std::string_view ident, std::string_view def) override {
        for (const auto& [name, text] : states_)
            if (SameTextIgnoreCase(name, ident)) return text;
        return std::string(def);
    }
    void WriteString(std::string_view, std::string_view) override {}

private:
    const ControlStates& states_;
};
} // namespace

OptionsRecord OptionsModel::BuildOptions() const {
    OptionsRecord o;
    for (const auto& control : controls_) {
        const OptionsControl& def = control->def();
        if (def.Flag) o.*def.Flag = (control->ord() == 1) != def.Inverted;
        if (def.Number) o.*def.Number = DecimalOr(control->text(), def.Fallback);
        if (def.Text) o.*def.Text = control->text();
    }
    return o;
}

void OptionsModel::ApplyStates(const ControlStates& states) {
    StatesFiler filer(states);
    auto controls = Controls();
    filer.LoadComponents(controls);
}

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

void OptionsModel::LoadOptions(Registry& registry, const std::string& optionsKey) {
    TDataRegistryFiler filer(registry, optionsKey, std::string(kOptionsSection));
    auto controls = Controls();
    filer.LoadComponents(controls);
}

void OptionsModel::SaveOptions(Registry& registry, const std::string& optionsKey) {
    TDataRegistryFiler filer(registry, optionsKey, std::string(kOptionsSection));
    auto controls = Controls();
    filer.SaveComponents(controls);
}

void OptionsModel::LoadDialog(Registry& registry, const std::string& optionsKey) {
    // A store that fails on the way leaves the model as it was, not half loaded.
    const ControlStates before = States();
    const std::vector<std::string> dirs = dirList_;
    try {
        ResetOptions();
        LoadOptions(registry, optionsKey);
        LoadDirList();
    } catch (...) {
        ApplyStates(before);
        dirList_ = dirs;
        throw;
    }
}

void OptionsModel::Confirm(Registry& registry, const std::string& optionsKey) {
    StoreDirList();
    SaveOptions(registry, optionsKey);
    EnsurePageId(registry, optionsKey);
}

void OptionsModel::StoreDirList() {
    std::string text;
    for (const auto& dir : dirList_)
        text += dir + "\r\n";
    SetText("ebHiddenDirs", text);
}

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
