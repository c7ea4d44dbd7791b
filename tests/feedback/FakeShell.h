#pragma once
// The window as the form actions see it, answered by the test: messages and errors are
// recorded, pages are produced by a real content server (so templates are filled in as
// the browser would get them), mail is recorded or handed to a real sender.

#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "feedback/FeedbackShell.h"

#include "common/TempDir.h"

#include <filesystem>
#include <functional>

namespace fw::test {

class FakeShell : public feedback::FeedbackShell {
public:
    explicit FakeShell(content::ContentServer& server) : server_(server) {}

    // Answers.
    std::optional<std::string> savePath;
    feedback::PageOutcome pageOutcome = feedback::PageOutcome::Done;
    std::function<feedback::SmtpResult(const feedback::SmtpMail&)> sendMail;
    int mailProgramCode = 0;
    OptionsRecord options;
    std::string smtpServer;
    std::string executable = "/books/Orders";
    std::string caption = "Order form";

    // What happened.
    std::vector<std::string> messages, errors;
    std::vector<feedback::SaveFileRequest> saveRequests;
    std::vector<std::string> printed, shown; // the pages as the browser got them
    std::vector<feedback::SmtpMail> mails;
    std::vector<std::string> attachmentsSeen; // each attachment's bytes while it was sent
    std::vector<feedback::MailProgramRequest> mailProgram;
    int busy = 0;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    std::optional<std::string> AskSavePath(const feedback::SaveFileRequest& request) override {
        saveRequests.push_back(request);
        return savePath;
    }
    feedback::PageOutcome PrintPage(const std::string& path) override {
        printed.push_back(Produce(path));
        return pageOutcome;
    }
    feedback::PageOutcome ShowPage(const std::string& path) override {
        shown.push_back(Produce(path));
        return pageOutcome;
    }
    feedback::SmtpResult SendMail(const feedback::SmtpMail& mail) override {
        mails.push_back(mail);
        Remember(mail.attachment);
        if (sendMail) return sendMail(mail);
        feedback::SmtpResult sent;
        sent.outcome = feedback::SendOutcome::Sent;
        return sent;
    }
    int OpenMailProgram(const feedback::MailProgramRequest& request) override {
        mailProgram.push_back(request);
        Remember(request.attachment);
        return mailProgramCode;
    }
    OptionsRecord CurrentOptions() override { return options; }
    std::string SmtpServer() override { return smtpServer; }
    std::string ExecutablePath() override { return executable; }
    std::string WindowCaption() override { return caption; }
    void SetBusy(bool on) override { busy += on ? 1 : -1; }

private:
    std::string Produce(const std::string& path) {
        const content::ServeResult r = server_.Serve(content::MakeContentUrl(path));
        if (r.status != content::ServeStatus::Ok) return "(failed: " + r.error + ")";
        return std::string(r.data.begin(), r.data.end());
    }
    void Remember(const std::string& attachment) {
        if (attachment.empty()) return;
        attachmentsSeen.push_back(std::filesystem::exists(attachment) ? ReadText(attachment)
                                                                      : "(missing)");
    }

    content::ContentServer& server_;
};

} // namespace fw::test
