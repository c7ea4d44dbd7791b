#include "feedback/SmtpMail.h"

#include "feedback/MailFields.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <random>

namespace fw::feedback {

namespace {

void InitialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string DateHeader() {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000",
                  kDays[tm.tm_wday % 7], tm.tm_mday, kMonths[tm.tm_mon % 12], tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::string MessageIdHeader(std::string_view sender) {
    std::random_device random;
    char id[40];
    std::snprintf(id, sizeof id, "%08x%08x.%lld", random(), random(),
                  static_cast<long long>(std::time(nullptr)));
    const std::size_t at = sender.rfind('@');
    const std::string domain =
        at == std::string_view::npos ? "folioweaver.invalid" : std::string(sender.substr(at + 1));
    return "Message-ID: <" + std::string(id) + "@" + domain + ">";
}

bool StartsWithCommand(std::string_view line, std::string_view command) {
    if (line.size() < command.size()) return false;
    for (std::size_t i = 0; i < command.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != command[i]) return false;
    return true;
}

// Follows the SMTP dialogue through libcurl's debug output to tell the steps of the
// sending dialog: only commands and reply codes are looked at, never any text.
class Session {
public:
    Session(const SmtpProgress& progress, std::string host)
        : progress_(progress), host_(std::move(host)) {}

    void Status(const std::string& text) {
        status_ = text;
        if (progress_.status) progress_.status(text);
        Log(text);
    }
    void Log(const std::string& line) {
        if (progress_.log) progress_.log(line);
    }
    const std::string& CurrentStatus() const { return status_; }
    // The reply that refused a request, else the last reply.
    long Reply() const { return refusal_ ? refusal_ : lastReply_; }
    bool Refused() const { return refusal_ != 0; }
    bool Aborted() const { return progress_.abort && progress_.abort->load(); }

    void Incoming(std::string_view chunk) {
        pending_.append(chunk);
        std::size_t end;
        while ((end = pending_.find('\n')) != std::string::npos) {
            Reply(std::string_view(pending_).substr(0, end));
            pending_.erase(0, end + 1);
        }
    }

    void Outgoing(std::string_view command) {
        if (StartsWithCommand(command, "MAIL FROM")) {
            if (phase_ == Phase::Connecting) {
                Log(status_ + " - OK");
                phase_ = Phase::Sending;
                Status("Sending data");
            }
        } else if (StartsWithCommand(command, "DATA")) {
            awaitingData_ = true;
        } else if (StartsWithCommand(command, "QUIT") && dataAccepted_) {
            // (A QUIT after a refusal only ends the failed attempt.)
            Log(status_ + " - OK");
            phase_ = Phase::Terminating;
            Status("Terminating Session");
        }
    }

private:
    enum class Phase { Connecting, Sending, Terminating };

    void Reply(std::string_view line) {
        if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[0])) ||
            !std::isdigit(static_cast<unsigned char>(line[1])) ||
            !std::isdigit(static_cast<unsigned char>(line[2])))
            return;
        if (line.size() > 3 && line[3] == '-') return; // a continued reply
        const long code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
        lastReply_ = code;
        if (code >= 400 && !refusal_) refusal_ = code;
        if (awaitingData_) {
            awaitingData_ = false;
            dataStarted_ = code == 354;
        } else if (dataStarted_) {
            dataStarted_ = false;
            dataAccepted_ = code / 100 == 2;
        }
    }

    const SmtpProgress& progress_;
    std::string host_;
    std::string status_;
    std::string pending_;
    Phase phase_ = Phase::Connecting;
    long lastReply_ = 0;
    long refusal_ = 0;
    bool awaitingData_ = false;
    bool dataStarted_ = false;
    bool dataAccepted_ = false;
};

int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* session = static_cast<Session*>(user);
    if (type == CURLINFO_HEADER_IN) session->Incoming({data, size});
    if (type == CURLINFO_HEADER_OUT) session->Outgoing({data, size});
    return 0;
}

int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Session*>(user)->Aborted() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

template <class T> using CurlPtr = std::unique_ptr<T, CurlDeleter>;

void Append(CurlPtr<curl_slist>& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) throw std::bad_alloc();
    (void)list.release();
    list.reset(grown);
}

// The message: one text part, or the attached-data line and the file.
CurlPtr<curl_mime> BuildMessage(CURL* curl, const SmtpMail& mail,
                                CurlPtr<curl_slist>& partHeaders) {
    CurlPtr<curl_mime> mime(curl_mime_init(curl));
    if (!mime) throw std::bad_alloc();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    if (mail.attachment.empty()) {
        curl_mime_data(text, mail.body.data(), mail.body.size());
        curl_mime_type(text, "text/plain; charset=utf-8");
        // Quoted-printable keeps the lines as they are, whatever their length.
        curl_mime_encoder(text, "quoted-printable");
        Append(partHeaders, "Content-Disposition: inline");
        curl_mime_headers(text, partHeaders.get(), 0);
    } else {
        const std::string line = std::string(kAttachedBody) + "\r\n";
        curl_mime_data(text, line.data(), line.size());
        curl_mime_type(text, "text/plain; charset=us-ascii");
        curl_mime_encoder(text, "7bit");
        curl_mimepart* file = curl_mime_addpart(mime.get());
        if (curl_mime_filedata(file, mail.attachment.c_str()) != CURLE_OK)
            throw MailRefusedError("Mail not sent: cannot read " + mail.attachment);
        curl_mime_type(file, "application/octet-stream");
        curl_mime_encoder(file, "base64");
    }
    return mime;
}

SmtpResult Failure(std::string error, long reply = 0) {
    SmtpResult r;
    r.outcome = SendOutcome::Failed;
    r.error = std::move(error);
    r.replyCode = reply;
    return r;
}

SmtpResult AbortedResult() {
    SmtpResult r;
    r.outcome = SendOutcome::Aborted;
    r.error = "Sending aborted";
    return r;
}

// The server named and the addresses and subject checked: the failure to report, or
// nothing with `server` filled in.
std::optional<SmtpResult> CheckMail(const SmtpMail& mail, SmtpServerAddress& server) {
    if (mail.server.empty()) return Failure(kNoSmtpServerMessage);
    const std::optional<SmtpServerAddress> parsed = ParseSmtpServer(mail.server);
    if (!parsed)
        return Failure("Mail not sent: the SMTP server \"" + mail.server +
                       "\" is not a host name or host:port");
    try {
        CheckMailAddress(mail.sender, "sender");
        CheckMailAddress(mail.recipient, "recipient");
        CheckHeaderText(mail.subject, "subject");
    } catch (const MailRefusedError& e) {
        return Failure(e.what());
    }
    server = *parsed;
    return std::nullopt;
}

// What curl sends: the recipient, the headers and the message. Members are destroyed in
// reverse order: the message before the lists it uses.
struct Envelope {
    CurlPtr<curl_slist> recipients, headers, partHeaders;
    CurlPtr<curl_mime> message;
};

// Throws MailRefusedError for a text the message cannot carry.
void BuildEnvelope(CURL* curl, const SmtpMail& mail, Envelope& envelope) {
    Append(envelope.recipients, "<" + mail.recipient + ">");
    Append(envelope.headers, DateHeader());
    Append(envelope.headers, "From: " + mail.sender);
    Append(envelope.headers, "To: " + mail.recipient);
    Append(envelope.headers, "Subject: " + EncodeHeaderValue(mail.subject));
    Append(envelope.headers, MessageIdHeader(mail.sender));
    envelope.message = BuildMessage(curl, mail, envelope.partHeaders);
}

// The transfer's options; `url`, `from`, `errorText`, the envelope and the session stay
// alive until the transfer ends.
void SetTransfer(CURL* c, const SmtpMail& mail, const std::string& url, const std::string& from,
                 const Envelope& envelope, char* errorText, Session& session) {
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!mail.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, mail.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, envelope.recipients.get());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, envelope.headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, envelope.message.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &session);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, DebugCallback);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &session);
}

// The transfer's end as the caller sees it, written to the session's log.
SmtpResult ResultOf(CURLcode code, Session& session, const char* errorText, const SmtpMail& mail) {
    SmtpResult result;
    result.replyCode = session.Reply();
    if (code == CURLE_OK) {
        result.outcome = SendOutcome::Sent;
        session.Log(session.CurrentStatus() + " - OK");
        return result;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.outcome = SendOutcome::Aborted;
        result.error = "Sending aborted";
        session.Log(session.CurrentStatus() + " - Aborted");
        return result;
    }
    const std::string why = errorText[0] ? errorText : curl_easy_strerror(code);
    if (session.Refused())
        session.Log(session.CurrentStatus() + " - Failed, code " + std::to_string(session.Reply()));
    else
        session.Log(session.CurrentStatus() + " - Failed: " + why);
    result.outcome = SendOutcome::Failed;
    result.error = "Mail to " + mail.recipient + " not sent: " + why;
    return result;
}

} // namespace

SmtpResult SendSmtp(const SmtpMail& mail, const SmtpProgress& progress) {
    SmtpServerAddress server;
    if (auto failure = CheckMail(mail, server)) return *failure;

    Session session(progress, server.host);
    if (session.Aborted()) return AbortedResult();

    InitialiseCurl();
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl) return Failure("Mail not sent: libcurl cannot start");
    Envelope envelope;
    try {
        BuildEnvelope(curl.get(), mail, envelope);
    } catch (const MailRefusedError& e) {
        return Failure(e.what());
    }

    // The path of the URL is the name the client greets the server with.
    const std::string url =
        "smtp://" + server.host + ":" + std::to_string(server.port) + "/Folioweaver";
    const std::string from = "<" + mail.sender + ">";
    char errorText[CURL_ERROR_SIZE] = "";
    SetTransfer(curl.get(), mail, url, from, envelope, errorText, session);

    session.Status("Connecting to " + server.host);
    const CURLcode code = curl_easy_perform(curl.get());
    return ResultOf(code, session, errorText, mail);
}

} // namespace fw::feedback
