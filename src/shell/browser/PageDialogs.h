#pragma once
// When a page's own dialogs (alert, confirm, prompt) are shown, as plain rules: the page of
// a window shows them one at a time; from the second since the main page's last navigation
// on, the dialog offers "do not let this page show more dialogs", and once the reader has
// ticked it, the page's further dialogs are answered as dismissed without showing (alert
// closed, confirm and prompt cancelled) until the main page navigates again. A page that
// prints (no reader looks at it) and a window that closes answer every dialog so.

namespace fw::shell {

class PageDialogs {
public:
    enum class Step {
        Show,            // shown
        ShowOfferingEnd, // shown, with the offer to show no more of this page's dialogs
        Dismiss,         // answered as dismissed, not shown
    };

    // A dialog of the page comes: what becomes of it.
    Step Next();
    // The reader ticked "do not let this page show more dialogs".
    void EndForThisPage();
    // The main page navigates: its next dialogs count from the first again.
    void MainPageNavigates();
    // From now on every dialog is dismissed (a page that prints, a window that closes).
    void DismissAll() { dismissAll_ = true; }

private:
    int shown_ = 0;
    bool ended_ = false;
    bool dismissAll_ = false;
};

} // namespace fw::shell
