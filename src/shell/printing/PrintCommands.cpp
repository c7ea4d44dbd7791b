/*
 * Connects the window's page setup and print commands to the saved page setup and to PrintJob.
 * Page setup loads the saved setup into a printer, lets the reader change it in the dialog and
 * saves what was accepted. Print starts the job on the page the main browser shows, and reports
 * how it ended.
 */
#include "shell/printing/PrintCommands.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/Prompts.h"
#include "shell/printing/PrintLayout.h"

#include <QPrinter>

namespace fw::shell {

PrintCommands::PrintCommands(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                             BrowserHost& host, Actions& actions)
    : window_(window), settings_(settings), host_(host), actions_(actions),
      job_(window, book, settings) {
    actions.Connect("mPageSetup", this, [this] { PageSetup(); });
    actions.Connect("mPrint", this, [this] { Print(); });
}

void PrintCommands::PageSetup() {
    // Refused here too when the action is not allowed.
    if (!actions_.Allowed("mPageSetup")) return;
    QPrinter printer(QPrinter::HighResolution);
    // The dialog opens on the saved setup, not on the printer's defaults.
    printer.setPageLayout(PaperLayout(job_.SavedPageSetup()));
    // Cancelled: the saved setup stays as it was.
    if (!CurrentPrompts().PageSetupDialog(window_, printer)) return;
    const reader::PageSetup chosen = SetupOf(printer.pageLayout());
    settings_.Use(false, [&](Registry& registry) { reader::SavePageSetup(registry, chosen); });
}

void PrintCommands::Print() {
    // A print requested while another one runs is ignored.
    if (!actions_.Allowed("mPrint") || job_.Running()) return;
    BrowserView* view = host_.View();
    // Without a view or a document in it there is nothing to print.
    if (!view || !view->HasDocument()) return;
    job_.Start(view->page(), {}, [this](feedback::PageOutcome outcome, const QString& fault) {
        // Only a failure is shown to the reader; PrintEnded is emitted for every outcome.
        if (outcome == feedback::PageOutcome::Failed)
            CurrentPrompts().Error(window_,
                                   Folioweaver::tr("The page was not printed: %1").arg(fault));
        emit PrintEnded(outcome);
    });
}

} // namespace fw::shell
