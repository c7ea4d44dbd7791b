#pragma once
// Sending one mail through an SMTP server with libcurl: the form's answers inline as the
// message body, or the feedback file attached. STARTTLS is used when the server offers
// it (and then the server's certificate must be valid). Each call opens its own
// connection for its one recipient and closes it afterwards.
//
// SendSmtp blocks until the server has taken the mail or the attempt has failed. The
// sending dialog runs it on a worker thread: the progress functions are called on that
// thread, and setting the abort flag from the dialog ends the attempt within a second.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw::feedback {

inline constexpr const char* kNoSmtpServerMessage = "No Email Server Specified in Compiler Options";
// The body of a mail whose data is attached.
inline constexpr std::string_view kAttachedBody = "Data from Folioweaver";
inline constexpr int kDefaultSmtpPort = 25;

struct SmtpServerAddress {
    std::string host; // a name, an IPv4 address or a bracketed IPv6 address
    int port = kDefaultSmtpPort;
    bool operator==(const SmtpServerAddress&) const = default;
};

// "host" or "host:port"; nothing for any other text.
std::optional<SmtpServerAddress> ParseSmtpServer(std::string_view text);

struct SmtpMail {
    std::string server;    // "host" or "host:port"
    std::string sender;    // envelope sender and From
    std::string recipient; // the one envelope recipient and To
    std::string subject;   // UTF-8; encoded for the header as needed
    std::string body;      // the message text when nothing is attached
    // A file to attach; the body is then the line "Data from Folioweaver".
    std::string attachment;
    // Certificates to trust for STARTTLS instead of the system's (empty: the system's).
    std::string caFile;
};

enum class SendOutcome { Sent, Failed, Aborted };

struct SmtpResult {
    SendOutcome outcome = SendOutcome::Failed;
    std::string error;  // why it was not sent
    long replyCode = 0; // the server's last reply code, 0 before any reply
    bool Sent() const { return outcome == SendOutcome::Sent; }
};

struct SmtpProgress {
    // The status line: "Connecting to HOST", "Sending data", "Terminating Session".
    std::function<void(const std::string& text)> status;
    // A line for the dialog's log: each status, then the status with " - OK" or
    // " - Failed ..." when its step ends. Server replies and mail content never appear.
    std::function<void(const std::string& line)> log;
    // Set (by the Abort button) to end the attempt; the mail then counts as not sent.
    const std::atomic<bool>* abort = nullptr;
};

// Sends the mail. Never reports a mail as sent unless the server has accepted it;
// addresses and subject are checked first (see MailFields.h).
SmtpResult SendSmtp(const SmtpMail& mail, const SmtpProgress& progress = {});

} // namespace fw::feedback
