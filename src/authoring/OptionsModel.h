#pragma once
// The compiler options of one source page as the options dialog holds them: its edit
// boxes, check boxes and radio buttons by design name, in the dialog's creation order, and
// the list of extra source folders. The options window shows and edits this model; the
// compile reads it. Settings live in the Registry under the page's key (ProfileKey) in the
// subkey "TfOptions", one string value per control, written by the filer.
//
// One model lives as long as its owner and is reloaded for each page, so, as in the
// dialog, controls that ResetOptions does not name keep the values of the page loaded
// before when the new page has none stored.

#include "authoring/DataFiler.h"
#include "authoring/OptionsControls.h"
#include "core/CompilerOptions.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class Registry;
}

namespace fw::authoring {

// The registry subkey of a page's key that holds the dialog's values: the dialog's class.
inline constexpr std::string_view kOptionsSection = "TfOptions";

enum class CheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// The dialog's stored control states: control name -> text as the filer keeps it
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

    // The controls the filer walks, in creation order.
    std::vector<TFilerControl*> Controls();
    // Every stored control's value text by name, as the filer would store it.
    ControlStates States() const;
    // Sets controls from value texts (profile values, registry values); names that are no
    // control and texts that do not fit are ignored, as the filer does.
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
    class Control;
    Control& Find(std::string_view name) const;

    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::string> dirList_;
};

} // namespace fw::authoring
