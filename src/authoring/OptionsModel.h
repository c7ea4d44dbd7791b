#pragma once
// The compiler options of one source page as the options dialog holds them: its edit
// boxes, check boxes and radio buttons by design name, in the dialog's creation order, and
// the list of extra source folders. The options window shows and edits this model; the
// compile reads it. Settings live in the Registry under the page's key (ProfileKey) in the
// subkey "TfOptions", one string value per control: its stored text (StateTexts).
//
// One model lives as long as its owner and is reloaded for each page, so, as in the
// dialog, controls that ResetOptions does not name keep the values of the page loaded
// before when the new page has none stored.

#include "authoring/OptionsControls.h"
#include "core/CompilerOptions.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class Registry;
}

namespace fw::authoring {

// The registry subkey of a page's key that holds the dialog's values: the dialog's class.
// Profiles spell the same subkey "tfOptions" (kProfileOptionsKey); key names are compared
// without regard to case, so both reach one key, and each keeps the spelling it was
// written with.
inline constexpr std::string_view kOptionsSection = "TfOptions";

enum class CheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// The dialog's stored control states: control name -> text as the store keeps it
// ("cbChecked"/"cbUnchecked" for check boxes, "True"/"False" for radio buttons, the text
// of edit boxes). Control names are compared without regard to case.
using ControlStates = std::map<std::string, std::string>;

class OptionsModel {
public:
    // The dialog as designed (its start values).
    OptionsModel();
    ~OptionsModel();
    OptionsModel(const OptionsModel&) = delete;
    OptionsModel& operator=(const OptionsModel&) = delete;

    // Edit boxes ("ebOutputFile", "Wide", "CacheSlots" ...). Unknown names throw
    // std::invalid_argument (a programming error).
    std::string Text(std::string_view control) const;
    void SetText(std::string_view control, std::string_view text);
    // Check boxes (ticked) and radio buttons (selected). Selecting a radio button clears
    // the other four of its group.
    bool Checked(std::string_view control) const;
    void SetChecked(std::string_view control, bool checked);
    CheckBoxState State(std::string_view control) const;
    void SetState(std::string_view control, CheckBoxState state);

    // The extra source folders, sorted without regard to case.
    const std::vector<std::string>& DirList() const { return dirList_; }
    // Adds a folder unless the list holds it already (compared without regard to case);
    // returns whether it was added.
    bool AddDir(std::string_view folder);
    void DeleteDir(size_t index);
    void ClearDirs() { dirList_.clear(); }

    // Every control's stored text by name.
    ControlStates States() const;
    // Sets controls from stored texts (profile values, registry values); names that are no
    // control and texts that do not fit are ignored, as loading from the store ignores them.
    void ApplyStates(const ControlStates& states);
    // The options record of an eBook built from the current state.
    OptionsRecord BuildOptions() const;

    // Clears the output, translation, icon, size and folder settings and sets the
    // permission and interface boxes to their defaults; other controls keep their values.
    void ResetOptions();
    // ResetOptions, then the page's stored values, then DirList from ebHiddenDirs. A store
    // that cannot be read throws RegistryError and leaves the model as it was.
    void LoadDialog(Registry& registry, const std::string& optionsKey);
    void LoadOptions(Registry& registry, const std::string& optionsKey);
    void SaveOptions(Registry& registry, const std::string& optionsKey);
    // The OK button: ebHiddenDirs := DirList, SaveOptions, and an identifier for the page
    // when it has none yet (an existing one is kept).
    void Confirm(Registry& registry, const std::string& optionsKey);

    // DirList lines as ebHiddenDirs carries them (CR LF after each line), and back.
    void StoreDirList();
    void LoadDirList();

private:
    // One value per row of OptionsControls(): the text of an edit box, the state index
    // (into StateTexts) of a check box or radio button.
    struct ControlValue {
        std::string Text;
        int32_t State = 0;
    };

    // The row of a control (names compared without regard to case); unknown names throw
    // std::invalid_argument, as do rows of the other sort (edit or not).
    size_t Row(std::string_view name) const;
    size_t RowOfKind(std::string_view name, bool edit, const char* fault) const;
    // Sets a box's or button's state; selecting a radio button clears the others.
    void SetRowState(size_t row, int32_t state);
    // The text the store keeps for a row, and a stored text taken back: an edit takes any
    // text; a box or button takes one of its StateTexts (case ignored) and changes only
    // when it names another state; any other text leaves the control as it is.
    std::string StoredText(size_t row) const;
    void TakeStoredText(size_t row, std::string_view text);

    std::vector<ControlValue> values_;
    std::vector<std::string> dirList_;
};

} // namespace fw::authoring
