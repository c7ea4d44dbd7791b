/*
 * Runs the compiler options command against the eBook session: with the command allowed and a
 * document open, ShowFor loads the page's settings by PageKey, shows them in the OptionsDialog
 * made on first use, and on OK writes them back. A failed load returns false before the dialog
 * appears.
 */
#include "shell/authoring/OptionsDialogPart.h"

#include "shell/actions/Actions.h"
#include "shell/authoring/OptionsDialog.h"
#include "shell/authoring/PageSettings.h"
#include "shell/platform/Prompts.h"
#include "shell/session/EBookSession.h"

namespace fw::shell {

OptionsDialogPart::OptionsDialogPart(QWidget* window, EBookSession& session, Actions& actions)
    : window_(window), session_(session), actions_(actions) {
    actions.Connect("mCompilerOptions", this, [this] {
        if (actions_.Allowed("mCompilerOptions") && !session_.CurrentDocument().empty())
            ShowFor(session_.CurrentDocument());
    });
}

OptionsDialog& OptionsDialogPart::Dialog() {
    if (!dialog_) {
        dialog_ = new OptionsDialog(window_);
        connect(dialog_, &OptionsDialog::HelpRequested, this, &OptionsDialogPart::HelpRequested);
    }
    return *dialog_;
}

bool OptionsDialogPart::ShowFor(const std::string& page) {
    const std::string key = PageKey(page);
    if (!WithPageSettings(session_, window_,
                          [&](Registry& registry) { model_.LoadDialog(registry, key); }))
        return false;
    Dialog().ShowModel(model_);
    // Cleared after the run because the lambda holds `key` by reference; a false return from the
    // store keeps the dialog open, with the error box shown over it.
    dialog_->SetConfirm([this, &key] {
        dialog_->StoreInto(model_);
        return WithPageSettings(session_, dialog_,
                                [&](Registry& registry) { model_.Confirm(registry, key); });
    });
    const bool stored = CurrentPrompts().RunDialog(*dialog_) == QDialog::Accepted;
    dialog_->SetConfirm({});
    if (stored) emit Confirmed();
    return stored;
}

} // namespace fw::shell
