#pragma once
// What the form actions need from the window that runs them. The main window implements
// it; tests answer it with a fake. Every call is made on the window's thread, one form
// action at a time, and returns when its work is done (the window keeps its event loop
// running meanwhile, as it does for any wait).

#include "core/CompilerOptions.h"
#include "feedback/MailProgram.h"
#include "feedback/SmtpMail.h"

#include <optional>
#include <string>

namespace fw::feedback {

// The save dialog of a FILE action.
struct SaveFileRequest {
    std::string title;            // the action's argument, URL-decoded
    std::string fileName;         // the name offered: "*.fwe" or "*.fwd"
    std::string defaultExtension; // ".fwe" or ".fwd", added when the reader types none
    std::string filter;           // "Folioweaver 加密数据|*.fwe" or "Folioweaver 数据|*.fwd"
};

enum class PageOutcome {
    Done,      // shown, or printed (to a printer or a PDF file)
    Cancelled, // the reader cancelled the print dialog
    Failed,    // the page could not be loaded or printed
};

class FeedbackShell {
public:
    virtual ~FeedbackShell() = default;

    // A message box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // An error box: the form action failed and did nothing more.
    virtual void ShowError(const std::string& text) = 0;

    // The save dialog; the chosen path, or nothing when the reader cancels. The shell asks
    // before replacing an existing file.
    virtual std::optional<std::string> AskSavePath(const SaveFileRequest& request) = 0;

    // Loads the page at `path` (a path, as given to the browser's page navigation) into
    // the hidden print page, waits until it has loaded, and prints it with the same code
    // as the reader's print command (page header and footer, the print dialog). The form
    // actions have set the template variables, so the page comes filled in.
    virtual PageOutcome PrintPage(const std::string& path) = 0;

    // Shows the page at `path` in the main browser (no frame) and waits until it has
    // loaded. The template variables are set meanwhile, as for PrintPage.
    virtual PageOutcome ShowPage(const std::string& path) = 0;

    // The sending dialog: shows it (caption "正在传送...", status line, log, Abort), runs
    // SendSmtp(mail, progress) on a worker thread with a progress that updates the status
    // line and the log and an abort flag set by the Abort button, closes the dialog and
    // returns the result.
    virtual SmtpResult SendMail(const SmtpMail& mail) = 0;

    // Starts the desktop's mail program with XdgEmailArguments(request). Returns 0 when it
    // took the mail, otherwise the program's exit status (or -1 when it did not start).
    virtual int OpenMailProgram(const MailProgramRequest& request) = 0;

    // The options record that applies now: the eBook's; in authoring mode the record the
    // options dialog's current settings give, so that feedback options apply in preview.
    virtual OptionsRecord CurrentOptions() = 0;
    // The SMTP server recorded with the eBook ("host" or "host:port"); empty in authoring
    // mode or when the author gave none.
    virtual std::string SmtpServer() = 0;
    // The running executable's full path (the eBook file in presentation mode).
    virtual std::string ExecutablePath() = 0;
    // The main window's caption (the page title); mail subjects are made from it.
    virtual std::string WindowCaption() = 0;

    // The hourglass cursor while a print or generate action works.
    virtual void SetBusy(bool busy) { (void)busy; }
};

} // namespace fw::feedback
