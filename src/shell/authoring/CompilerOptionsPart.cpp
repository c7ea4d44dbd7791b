/*
 * Opens the compiler options dialog for the current document. When the command fires while allowed
 * with a document open, ShowFor loads the page's settings into the model, shows the model in the
 * dialog, and on OK moves the dialog's values back into the model and writes them through the
 * settings store.
 */
#include "shell/authoring/CompilerOptionsPart.h"

#include "authoring/CompilePage.h"
#include "shell/actions/Actions.h"
#include "shell/authoring/CompilerOptionsDialog.h"
#include "shell/authoring/PageSettings.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/model/StoredPageOptions.h"
#include "shell/platform/Prompts.h"

namespace fw::shell {

CompilerOptionsPart::CompilerOptionsPart(QWidget* window, const PresentedBook& book,
                                         SettingsStore& settings, Actions& actions)
    : window_(window), book_(book), settings_(settings), actions_(actions) {
    actions.Connect("mCompilerOptions", this, [this] {
        if (actions_.Allowed("mCompilerOptions") && !book_.CurrentDocument().empty())
            ShowFor(book_.CurrentDocument());
    });
}

// Made on first use as a child of the window, so the window owns it; the help signal is forwarded
// once, when it is made.
CompilerOptionsDialog& CompilerOptionsPart::Dialog() {
    if (!dialog_) {
        dialog_ = new CompilerOptionsDialog(window_);
        connect(dialog_, &CompilerOptionsDialog::HelpRequested, this,
                &CompilerOptionsPart::HelpRequested);
    }
    return *dialog_;
}

bool CompilerOptionsPart::ShowFor(const std::string& page) {
    const std::string key = authoring::PageProfileKey(page);
    if (!WithPageSettings(settings_, window_,
                          [&](Registry& registry) { model_.LoadDialog(registry, key); }))
        return false;
    Dialog().ShowModel(model_);
    // Runs while the dialog is still open, so a store error shows over the dialog and a false
    // return keeps it open for another try. The lambda holds `key` by reference, which is why it
    // is cleared before ShowFor returns.
    dialog_->SetConfirm([this, &key] {
        dialog_->StoreInto(model_);
        return WithPageSettings(settings_, dialog_,
                                [&](Registry& registry) { model_.Confirm(registry, key); });
    });
    const bool stored = CurrentPrompts().RunDialog(*dialog_) == QDialog::Accepted;
    dialog_->SetConfirm({});
    if (stored) emit Confirmed();
    return stored;
}

} // namespace fw::shell
