/*
 * Carries out form actions for the window. Run parses the URL and decodes the posted fields, then
 * runs Perform. It puts the submission stack back as it was unless the action completes. Perform
 * first stores the fields through StackStep, then dispatches by kind to page production, file
 * saving, SMTP sending or the mail program. Each of these reads the whole stack through Variables.
 * Scoped helpers pair a step with its undo: the content server's template variables, the busy
 * cursor, and a temporary feedback file that is unlinked unless kept. Stopped means the reader
 * cancelled or has already been told; a thrown error becomes an error box in Run.
 */
#include "feedback/FormActions.h"
#include "feedback/Error.h"

#include "content/ContentUrl.h"
#include "core/CaseFold.h"
#include "core/FormData.h"
#include "core/Messages.h"
#include "core/PathOps.h"
#include "core/TempFiles.h"
#include "feedback/FeedbackFile.h"
#include "feedback/MailFields.h"

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fw::feedback {

namespace {

// The value of the first field named `name` (letter case aside).
std::optional<std::string> FieldValue(const std::vector<std::string>& fields,
                                      std::string_view name) {
    // The first matching line wins; a line with no "=" is skipped, and an empty value is returned
    // as it is.
    for (const std::string& line : fields) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos &&
            SameTextIgnoreCase(std::string_view(line).substr(0, eq), name))
            return line.substr(eq + 1);
    }
    return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // The empty checks keep an unknown executable path from deciding anything.
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

// The template variables of the content server while a page is produced.
class TemplateScope {
public:
    // The variables last as long as the scope. The destructor clears them even when ProducePage
    // leaves by an exception, so later pages are served unfilled.
    TemplateScope(content::ContentServer& server, std::vector<std::string> variables)
        : server_(server) {
        server_.SetTemplateVariables(std::move(variables));
    }
    ~TemplateScope() { server_.SetTemplateVariables(std::nullopt); }
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;

private:
    content::ContentServer& server_;
};

class BusyCursor {
public:
    explicit BusyCursor(FeedbackShell& shell) : shell_(shell) { shell_.SetBusy(true); }
    ~BusyCursor() { shell_.SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    FeedbackShell& shell_;
};

// A feedback file written for a mail: removed when the mail is done with it.
class DataFile {
public:
    DataFile() = default;
    // Unless KeepUntilExit took the path, the file is unlinked when its mail step returns or
    // throws.
    ~DataFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    void Write(const std::vector<std::string>& lines, const OptionsRecord& options) {
        path_ = WriteFeedbackFile(std::nullopt, lines, options);
    }
    const std::string& Path() const { return path_; }
    // The file outlives this object: it goes on the list of temporary files, removed
    // when the window closes (and with the private folder when the program ends).
    void KeepUntilExit() {
        if (path_.empty()) return;
        TempFiles().Add(path_);
        path_.clear();
    }

private:
    std::string path_;
};

bool TextIsInline(const OptionsRecord& options) {
    // Enciphered bytes are no text: they are always attached.
    return options.InlineEmail && !options.EncryptFeedback;
}

} // namespace

FormActions::FormActions(FeedbackShell& shell, content::ContentServer& server)
    : shell_(shell), server_(server) {}

std::optional<PageTarget> FormActions::Run(std::string_view url, std::string_view posted) {
    std::optional<FormAction> action = ParseFormAction(url);
    if (!action) return std::nullopt;
    const std::string folder = FormFolder(url);
    // The copy covers the submission that Perform is about to add, so restoring it undoes this
    // submission too.
    const SubmissionStack before = stack_;
    try {
        // A cancelled dialog, refused card or failed page leaves earlier submissions exactly as
        // they were.
        if (Perform(*action, folder, DecodeFields(posted)) == Outcome::Stopped) {
            stack_ = before;
            return std::nullopt;
        }
    } catch (const std::exception& e) {
        stack_ = before;
        shell_.ShowError(e.what());
        return std::nullopt;
    }
    // The stack is cleared and the next page returned only after the action is done.
    if (action->clearsStack) stack_.Clear();
    if (action->nextPage.empty()) return std::nullopt;
    return NextPageTarget(folder, action->nextPage);
}

FormActions::Outcome FormActions::Perform(FormAction& action, const std::string& folder,
                                          std::vector<std::string> fields) {
    // Stacking comes first, so Variables and every file, mail or page include the current
    // submission.
    if (!StackStep(action, std::move(fields))) return Outcome::Stopped;
    switch (action.kind) {
    case ActionKind::Print:
        return ProducePage(action, folder, true);
    case ActionKind::Generate:
        return ProducePage(action, folder, false);
    case ActionKind::File:
        return SaveFile(action);
    case ActionKind::Smtp:
        return SendSmtpMail(action);
    case ActionKind::Mapi:
    case ActionKind::Smapi:
        return HandToMailProgram(action);
    case ActionKind::Stack:
    case ActionKind::StackMessage:
        break;
    }
    return Outcome::Done;
}

bool FormActions::StackStep(FormAction& action, std::vector<std::string> fields) {
    std::string message;
    if (action.kind == ActionKind::StackMessage) {
        // For STACKF the text after "+" becomes the message and no page follows; with no "+" the
        // message is "Ok".
        message = action.nextPage.empty() ? std::string("Ok") : NormalisePath(action.nextPage);
        action.nextPage.clear();
    }
    // Only a card field that is present, non-empty and invalid stops the action. Put is never
    // reached, so nothing is stacked.
    if (const std::optional<std::string> card = FieldValue(fields, kCardField);
        card && !card->empty() && !ValidCreditCard(*card)) {
        shell_.ShowMessage(FormatMessageText(2, *card));
        return false;
    }
    RemoveEmptyValues(fields);
    stack_.Put(action.argument, std::move(fields));
    if (!message.empty()) shell_.ShowMessage(message);
    return true;
}

std::vector<std::string> FormActions::Variables() {
    // The file name part of the executable path is passed with the stack as the variables' source.
    return TemplateVariables(stack_, FileNamePart(shell_.ExecutablePath()));
}

FormActions::Outcome FormActions::ProducePage(const FormAction& action, const std::string& folder,
                                              bool print) {
    // The busy cursor stays on through the print dialog and is switched off on every exit.
    BusyCursor busy(shell_);
    const std::string path = folder + action.argument;
    // The variables are set before the check, so the check fills the template exactly as the
    // browser's request will.
    TemplateScope scope(server_, Variables());
    // The page is produced once before the browser asks for it, so that a page that is
    // missing or whose template cannot be filled in is reported with its reason.
    const content::ServeResult check = server_.Serve(content::MakeContentUrl(path));
    if (check.status != content::ServeStatus::Ok) {
        shell_.ShowError(check.error);
        return Outcome::Stopped;
    }
    const PageOutcome outcome = print ? shell_.PrintPage(path) : shell_.ShowPage(path);
    if (outcome == PageOutcome::Failed)
        shell_.ShowError((print ? "Cannot print " : "Cannot show ") + path);
    // A cancelled print returns Stopped without a message, and Run then restores the stack.
    return outcome == PageOutcome::Done ? Outcome::Done : Outcome::Stopped;
}

FormActions::Outcome FormActions::SaveFile(const FormAction& action) {
    const OptionsRecord options = shell_.CurrentOptions();
    // A bad key is reported before the save dialog opens, not after the reader has chosen a path.
    if (options.EncryptFeedback) CheckFeedbackKey(options.EncryptionKey);
    SaveFileRequest request;
    request.title = UrlDecode(action.argument);
    if (options.EncryptFeedback) {
        request.fileName = "*.fwe";
        request.defaultExtension = ".fwe";
        request.filter = "Folioweaver 加密数据|*.fwe";
    } else {
        request.fileName = "*.fwd";
        request.defaultExtension = ".fwd";
        request.filter = "Folioweaver 数据|*.fwd";
    }
    const std::optional<std::string> path = shell_.AskSavePath(request);
    if (!path || path->empty()) return Outcome::Stopped;
    // In presentation mode the executable is the eBook, so this keeps the answers from replacing
    // it.
    if (SameFile(*path, shell_.ExecutablePath()))
        throw Error("The answers were not saved: " + *path + " is the running program");
    // The file holds the whole stack through Variables, not only this form's fields.
    WriteFeedbackFile(*path, Variables(), options);
    return Outcome::Done;
}

FormActions::Outcome FormActions::SendSmtpMail(const FormAction& action) {
    const std::string server = Trim(shell_.SmtpServer());
    if (server.empty()) {
        shell_.ShowMessage(kNoSmtpServerMessage);
        return Outcome::Stopped;
    }
    const OptionsRecord options = shell_.CurrentOptions();
    SmtpMail mail;
    mail.server = server;
    mail.sender = options.EmailFrom.empty() ? std::string(kDefaultEmailFrom) : options.EmailFrom;
    // The recipient is used as written in the action (escapes are not decoded).
    mail.recipient = action.argument;
    mail.subject = SmtpSubject(shell_.WindowCaption());
    // All checks run before a feedback file is written, so a refused mail leaves no temporary
    // file.
    CheckMailAddress(mail.recipient, "recipient");
    CheckMailAddress(mail.sender, "sender");
    CheckHeaderText(mail.subject, "subject");
    if (!ParseSmtpServer(server))
        throw MailRefusedError("Mail not sent: the SMTP server \"" + server +
                               "\" is not a host name or host:port");

    // Declared outside the branch, the attachment lives until SendMail returns and is removed
    // after it.
    DataFile data;
    if (TextIsInline(options)) {
        mail.body = FeedbackText(Variables());
    } else {
        data.Write(Variables(), options);
        mail.attachment = data.Path();
    }
    const SmtpResult result = shell_.SendMail(mail);
    if (result.Sent()) return Outcome::Done;
    if (result.outcome == SendOutcome::Failed)
        shell_.ShowError(result.error.empty() ? "Mail to " + mail.recipient + " not sent"
                                              : result.error);
    // Any unsent result other than Failed ends without a message.
    return Outcome::Stopped;
}

FormActions::Outcome FormActions::HandToMailProgram(const FormAction& action) {
    const OptionsRecord options = shell_.CurrentOptions();
    MailProgramRequest request;
    // MAPI asks for the mail program's dialog; SMAPI does not.
    request.showDialog = action.kind == ActionKind::Mapi;
    request.recipient = action.argument;
    request.subject = MailProgramSubject(shell_.WindowCaption());
    CheckMailAddress(request.recipient, "recipient");
    CheckHeaderText(request.subject, "subject");

    DataFile data;
    if (TextIsInline(options)) {
        request.body = FeedbackText(Variables());
    } else {
        data.Write(Variables(), options);
        request.attachment = data.Path();
        request.body = std::string(kMailProgramAttachedBody);
    }
    const int code = shell_.OpenMailProgram(request);
    // On a non-zero code (-1 when the program did not start) KeepUntilExit is not reached, so the
    // attachment is removed on return.
    if (code != 0) {
        shell_.ShowMessage(FormatMessageText(1, std::to_string(code)));
        return Outcome::Stopped;
    }
    // The mail program reads the attachment after this returns, when the reader sends.
    data.KeepUntilExit();
    return Outcome::Done;
}

} // namespace fw::feedback
