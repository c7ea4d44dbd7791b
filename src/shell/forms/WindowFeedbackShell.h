#pragma once
// The window's side of the form actions (feedback::FeedbackShell): messages and errors
// through Prompts, the save dialog, receipts printed on the hidden print page with the
// print command's code, generated pages shown in the main browser, the sending dialog, the
// reader's mail program through the Desktop, and what the window knows: the options record
// that applies now, the eBook's SMTP server, the running file, the window caption.
//
// The pages a form action shows (a GENERATE page, the next page) are named by the page:
// only a plain page of the window is shown, as the page's navigation, whoever submitted
// the form.

#include "feedback/FeedbackShell.h"

class QWidget;

namespace fw::shell {

class BrowserHost;
class PresentedBook;
class SettingsStore;
class ReceiptPage;

class WindowFeedbackShell : public feedback::FeedbackShell {
public:
    WindowFeedbackShell(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                        BrowserHost& host, shell::ReceiptPage& receipts);

    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::optional<std::string> AskSavePath(const feedback::SaveFileRequest& request) override;
    feedback::PageOutcome PrintPage(const std::string& path) override;
    feedback::PageOutcome ShowPage(const std::string& path) override;
    feedback::SmtpResult SendMail(const feedback::SmtpMail& mail) override;
    int OpenMailProgram(const feedback::MailProgramRequest& request) override;
    OptionsRecord CurrentOptions() override;
    std::string SmtpServer() override;
    std::string ExecutablePath() override;
    std::string WindowCaption() override;
    void SetBusy(bool busy) override;

private:
    QWidget* window_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    BrowserHost& host_;
    shell::ReceiptPage& receipts_;
};

} // namespace fw::shell
