#include "FakeShell.h"
#include "FeedbackTestSupport.h"
#include "feedback/FeedbackFile.h"
#include "feedback/FormActions.h"
#include "feedback/SmtpMail.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fw::test {
namespace {

using namespace fw::feedback;

SmtpMail Mail(const MailServer& server, const std::string& recipient) {
    SmtpMail mail;
    mail.server = server.Address();
    mail.sender = "shop@example.org";
    mail.recipient = recipient;
    mail.subject = "Order form from Folioweaver";
    mail.body = "name=Ann\r\nnote=中文\r\nPresentationFileName=Orders\r\n";
    return mail;
}

struct Recorded {
    std::vector<std::string> status, log;
    SmtpProgress Progress() {
        SmtpProgress p;
        p.status = [this](const std::string& s) { status.push_back(s); };
        p.log = [this](const std::string& s) { log.push_back(s); };
        return p;
    }
};

TEST(Smtp, InlineMailArrivesWithItsSubjectHeadersAndBody) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    MailServer server(python, dir);
    SmtpMail mail = Mail(server, "orders@example.org");
    mail.body += std::string(2000, 'x') + "\r\n.\r\n"; // a long line and a lone dot
    Recorded progress;
    const SmtpResult result = SendSmtp(mail, progress.Progress());
    ASSERT_TRUE(result.Sent()) << result.error;

    const std::vector<ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].envelope,
              (std::vector<std::string>{"shop@example.org", "orders@example.org"}));
    EXPECT_EQ(mails[0].subject, "Order form from Folioweaver");
    EXPECT_EQ(mails[0].from, "shop@example.org");
    EXPECT_EQ(mails[0].to, "orders@example.org");
    EXPECT_EQ(mails[0].body, mail.body);
    EXPECT_EQ(mails[0].attachment, "");
    EXPECT_FALSE(mails[0].tls);

    EXPECT_EQ(progress.status, (std::vector<std::string>{"Connecting to 127.0.0.1", "Sending data",
                                                         "Terminating Session"}));
    EXPECT_EQ(progress.log,
              (std::vector<std::string>{"Connecting to 127.0.0.1", "Connecting to 127.0.0.1 - OK",
                                        "Sending data", "Sending data - OK", "Terminating Session",
                                        "Terminating Session - OK"}));
}

TEST(Smtp, AttachedMailCarriesTheDataFileAndTheOneLineBody) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    MailServer server(python, dir);
    OptionsRecord options;
    options.EncryptFeedback = true;
    options.EncryptionKey = "secret";
    const std::vector<std::string> lines{"name=Ann", "PresentationFileName=Orders"};
    const std::string data = WriteFeedbackFile(dir / "12345678.fwe", lines, options);

    SmtpMail mail = Mail(server, "orders@example.org");
    mail.subject = "订单 from Folioweaver";
    mail.attachment = data;
    const SmtpResult result = SendSmtp(mail);
    ASSERT_TRUE(result.Sent()) << result.error;

    const std::vector<ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].subject, "订单 from Folioweaver");
    EXPECT_EQ(mails[0].body, "Data from Folioweaver\r\n");
    EXPECT_EQ(mails[0].attachmentName, "12345678.fwe");
    EXPECT_EQ(mails[0].attachment, ReadText(data));
    std::vector<uint8_t> bytes(mails[0].attachment.begin(), mails[0].attachment.end());
    DecipherFeedback(bytes, "secret");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), FeedbackText(lines));
    // The key never travels.
    EXPECT_EQ(mails[0].raw.find("secret"), std::string::npos);
}

TEST(Smtp, EachSubmissionGoesOnlyToItsOwnRecipient) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    MailServer server(python, dir);
    ASSERT_TRUE(SendSmtp(Mail(server, "first@example.org")).Sent());
    ASSERT_TRUE(SendSmtp(Mail(server, "second@example.org")).Sent());
    const std::vector<ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].envelope,
              (std::vector<std::string>{"shop@example.org", "first@example.org"}));
    EXPECT_EQ(mails[1].envelope,
              (std::vector<std::string>{"shop@example.org", "second@example.org"}));
    EXPECT_EQ(mails[1].to, "second@example.org");
}

TEST(Smtp, ARefusedRecipientOrAMissingServerIsAFailure) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    MailServer server(python, dir, {"--refuse", "nobody@example.org"});
    Recorded progress;
    const SmtpResult refused = SendSmtp(Mail(server, "nobody@example.org"), progress.Progress());
    EXPECT_EQ(refused.outcome, SendOutcome::Failed);
    EXPECT_EQ(refused.replyCode, 550);
    EXPECT_NE(refused.error.find("nobody@example.org not sent"), std::string::npos)
        << refused.error;
    EXPECT_EQ(progress.log.back(), "Sending data - Failed, code 550");
    EXPECT_TRUE(server.Mails().empty());

    // Nothing listens on the port of a server that has stopped.
    int port;
    {
        TempDir other;
        MailServer stopped(python, other);
        port = stopped.Port();
    }
    SmtpMail mail = Mail(server, "orders@example.org");
    mail.server = "127.0.0.1:" + std::to_string(port);
    const SmtpResult unreachable = SendSmtp(mail);
    EXPECT_EQ(unreachable.outcome, SendOutcome::Failed);
    EXPECT_FALSE(unreachable.error.empty());

    mail.server = "";
    EXPECT_EQ(SendSmtp(mail).error, "No Email Server Specified in Compiler Options");
    mail.server = server.Address();
    mail.recipient = "orders@example.org\r\nRCPT TO:<x@example.org>";
    EXPECT_EQ(SendSmtp(mail).outcome, SendOutcome::Failed);
    EXPECT_TRUE(server.Mails().empty());
}

TEST(Smtp, StartTlsIsUsedWhenOffered) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    MakeCertificate(dir);
    MailServer server(python, dir, {"--tls", dir / "cert.pem", dir / "key.pem"});

    // A certificate the client does not trust ends the attempt: nothing goes in clear.
    SmtpMail mail = Mail(server, "orders@example.org");
    const SmtpResult untrusted = SendSmtp(mail);
    EXPECT_EQ(untrusted.outcome, SendOutcome::Failed);
    EXPECT_TRUE(server.Mails().empty());

    mail.caFile = dir / "cert.pem";
    const SmtpResult trusted = SendSmtp(mail);
    ASSERT_TRUE(trusted.Sent()) << trusted.error;
    const std::vector<ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].body, mail.body);
}

TEST(Smtp, AbortEndsTheAttemptAndNothingCountsAsSent) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    MailServer server(python, dir);
    std::atomic<bool> abort{false};
    Recorded progress;
    SmtpProgress p = progress.Progress();
    p.abort = &abort;
    p.status = [&](const std::string& s) {
        progress.status.push_back(s);
        if (s == "Sending data") abort = true; // the reader presses Abort
    };
    const SmtpResult result = SendSmtp(Mail(server, "orders@example.org"), p);
    EXPECT_EQ(result.outcome, SendOutcome::Aborted);
    EXPECT_EQ(progress.log.back(), "Sending data - Aborted");
    EXPECT_TRUE(server.Mails().empty());
}

TEST(Smtp, AFormPostedToAnSmtpActionReachesTheServer) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    MailServer server(python, dir);
    content::ContentServer pages;
    pages.ServeFromDisk();
    pages.SetCurrentDocument(dir / "index.htm");
    FakeShell shell(pages);
    shell.smtpServer = server.Address();
    shell.caption = "fv32pp:/site/Bestellung";
    shell.options.EmailFrom = "shop@example.org";
    shell.sendMail = [](const SmtpMail& mail) { return SendSmtp(mail); };
    FormActions actions(shell, pages);

    actions.Run("fv32pp:" + dir / "STACK?q1", "size=L&colour=blue");
    EXPECT_EQ(actions.Run("fv32pp:" + dir / "SMTPC?first@example.org+sent.htm", "name=Ann"),
              (PageTarget{dir / "sent.htm", ""}));
    actions.Run("fv32pp:" + dir / "SMTPC?second@example.org", "name=Bob");
    ASSERT_TRUE(shell.errors.empty()) << shell.errors[0];

    const std::vector<ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].envelope,
              (std::vector<std::string>{"shop@example.org", "first@example.org"}));
    EXPECT_EQ(mails[0].subject, "Bestellung from Folioweaver");
    EXPECT_EQ(mails[0].body, "Data from Folioweaver\r\n");
    EXPECT_EQ(mails[0].attachment,
              "size=L\r\ncolour=blue\r\nname=Ann\r\nPresentationFileName=Orders\r\n");
    EXPECT_EQ(mails[1].envelope,
              (std::vector<std::string>{"shop@example.org", "second@example.org"}));
    EXPECT_EQ(mails[1].attachment, "name=Bob\r\nPresentationFileName=Orders\r\n");
    // The data files are gone.
    EXPECT_FALSE(std::filesystem::exists(shell.mails.at(0).attachment));
    EXPECT_FALSE(std::filesystem::exists(shell.mails.at(1).attachment));
}

} // namespace
} // namespace fw::test
