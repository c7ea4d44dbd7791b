// The close sequence: a window closes only after its first show has completed, and a
// kiosk eBook only through its exit link; closing records the authoring page and takes
// the browsers down; destroying the window deletes the temporary files.
#include "shell/TForm1.h"

#include "core/RegistryKeys.h"
#include "core/TempFiles.h"
#include "shell/ShellState.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browser/NewWindowCatcher.h"
#include "shell/platform/Prompts.h"

#include <QApplication>
#include <QCloseEvent>

namespace fw::shell {

void TForm1::closeEvent(QCloseEvent* event) {
    // FormCloseQuery.
    const TShellState& state = ShellState();
    bool kiosk = state.PresentationMode && state.Options && state.Options->Kiosk;
    if (!shown_ || (kiosk && !exiting_)) {
        event->ignore();
        return;
    }
    hide();
    closing_ = true;
    FormClose();
    event->accept();
}

void TForm1::FormClose() {
    while (!shown_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const TShellState& state = ShellState();
    if (!state.PresentationMode) {
        UseSettings(false, [&] {
            registry_.WriteString(std::string(kCompileOptionsKey) + "OpenFile", "Name",
                                  state.CurrentDocument);
        });
    }
    delete WebBrowser1;
    WebBrowser1 = nullptr;
    delete placebo_;
    placebo_ = nullptr;
    Qt::KeyboardModifiers keys = QApplication::queryKeyboardModifiers();
    if ((keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier))
        CurrentPrompts().Message(nullptr, CacheStatisticsText());
}

TForm1::~TForm1() {
    // FormDestroy.
    qApp->removeEventFilter(this);
    HideSplash();
    delete WebBrowser1;
    WebBrowser1 = nullptr;
    delete placebo_;
    placebo_ = nullptr;
    profile_.reset(); // after every page made on it
    DeleteTempFiles();
}

} // namespace fw::shell
