/*
 * Owns the authoring helpers and keeps two things in step with the current document: the content
 * server's preview folders and the enabled state of the compile and options items. Confirmed
 * options and imported profiles refresh the folders. A finished compile, the File menu about to
 * open, or a finished load in any view refreshes the items. Opening a page goes through
 * PageMayHaveChanged, and a compile report goes to a dialog that is made only once.
 */
#include "shell/authoring/AuthoringPart.h"

#include "authoring/OptionsModel.h"
#include "content/ContentServer.h"
#include "core/Registry.h"
#include "shell/actions/Actions.h"
#include "shell/authoring/AuthoringHelp.h"
#include "shell/authoring/CompileCommand.h"
#include "shell/authoring/CompileReportDialog.h"
#include "shell/authoring/CompilerOptionsPart.h"
#include "shell/authoring/ProfileCommands.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/model/StoredPageOptions.h"

#include <QAction>
#include <QMenu>

namespace fw::shell {

AuthoringPart::AuthoringPart(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                             content::ContentServer& server, BrowserHost& host, Actions& actions)
    : window_(window), book_(book), settings_(settings), server_(server), host_(host),
      actions_(actions), help_(std::make_unique<AuthoringHelp>(book, host, actions)),
      options_(std::make_unique<CompilerOptionsPart>(window, book, settings, actions)),
      compile_(std::make_unique<CompileCommand>(window, book, settings, actions, *options_)),
      profiles_(std::make_unique<ProfileCommands>(window, book, settings, actions)) {
    connect(options_.get(), &CompilerOptionsPart::HelpRequested, help_.get(),
            &AuthoringHelp::ShowHelpPage);
    connect(options_.get(), &CompilerOptionsPart::Confirmed, this,
            &AuthoringPart::UpdatePreviewFolders);
    connect(profiles_.get(), &ProfileCommands::Imported, this,
            &AuthoringPart::UpdatePreviewFolders);
    connect(compile_.get(), &CompileCommand::Finished, this, &AuthoringPart::UpdateItems);
    connect(compile_.get(), &CompileCommand::Reported, this, &AuthoringPart::ShowReport);

    // Connected after the session's own open command, so this runs once the new page is
    // the current document, before its first request reaches the server.
    actions.Connect("mOpen", this, [this] { PageMayHaveChanged(); });

    if (QAction* file = actions.Find("mFile"); file && file->menu())
        connect(file->menu(), &QMenu::aboutToShow, this, &AuthoringPart::UpdateItems);
    // Views created later are connected as they appear, and a view that already exists is
    // connected just below.
    connect(&host, &BrowserHost::ViewCreated, this, [this](BrowserView* view) {
        connect(view, &BrowserView::loadFinished, this, &AuthoringPart::UpdateItems);
    });
    if (BrowserView* view = host.View())
        connect(view, &BrowserView::loadFinished, this, &AuthoringPart::UpdateItems);
    UpdateItems();
}

AuthoringPart::~AuthoringPart() = default;

void AuthoringPart::PageMayHaveChanged() {
    if (book_.PresentationMode()) return;
    // previewedPage_ holds the page whose folders were last sent to the server. Example: opening
    // b.htm after a.htm resets the options and sends b's folders, while reopening a.htm sends
    // nothing new. The first page skips the reset because previewedPage_ is still empty.
    if (book_.CurrentDocument() != previewedPage_) {
        // Controls of the dialog that the new page's own settings do not name start anew.
        if (!previewedPage_.empty()) options_->ResetOptions();
        UpdatePreviewFolders();
    }
    UpdateItems();
}

void AuthoringPart::ShowReport() {
    const authoring::CompileReport& report = compile_->LastReport();
    // An empty report hides any dialog already shown and makes none.
    if (report.Lines.empty()) {
        if (report_) report_->hide();
        return;
    }
    if (!report_) {
        // The dialog is made on first use, parented to the window, and reused for later reports.
        report_ = new CompileReportDialog(window_);
        // The page of a row, in the preview (the page being compiled stays the document).
        connect(report_, &CompileReportDialog::PageChosen, this, [this](const QString& path) {
            if (BrowserView* view = host_.View()) view->NavigatePage(path.toStdString());
        });
    }
    report_->ShowReport(report);
}

void AuthoringPart::UpdatePreviewFolders() {
    if (book_.PresentationMode()) return;
    content::PreviewFolders folders;
    folders.page = book_.CurrentDocument();
    // The help folder is always shared. Extra folders come only from a page's stored options, so
    // with no page only the help folder is served.
    folders.shared = {help_->LocalHelpFolder()};
    if (!folders.page.empty()) {
        // The folders a compile of the page would add: its stored folder list.
        authoring::OptionsModel stored;
        LoadPageOptions(settings_, folders.page, stored);
        folders.extra = stored.DirList();
    }
    // The page is recorded even when it is empty, so a later page is compared against that.
    previewedPage_ = folders.page;
    server_.SetPreviewFolders(std::move(folders));
}

void AuthoringPart::UpdateItems() {
    // Both items need authoring mode and a current document. Compiling is also disabled while a
    // compile is running.
    const bool page = !book_.PresentationMode() && !book_.CurrentDocument().empty();
    actions_.Find("mCompile")->setEnabled(page && !compile_->Running());
    actions_.Find("mCompilerOptions")->setEnabled(page);
}

} // namespace fw::shell
