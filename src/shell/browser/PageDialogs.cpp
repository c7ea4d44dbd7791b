#include "shell/browser/PageDialogs.h"

namespace fw::shell {

PageDialogs::Step PageDialogs::Next() {
    if (dismissAll_ || ended_) return Step::Dismiss;
    return ++shown_ >= 2 ? Step::ShowOfferingEnd : Step::Show;
}

void PageDialogs::EndForThisPage() {
    ended_ = true;
}

void PageDialogs::MainPageNavigates() {
    shown_ = 0;
    ended_ = false;
}

} // namespace fw::shell
