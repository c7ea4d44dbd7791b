#include "shell/browser/ContentScheme.h"

#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "shell/browser/FetchShim.h"
#include "shell/browser/HeldFramePages.h"
#include "shell/browser/PageConfinement.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace fw::shell {

namespace {
QByteArray SchemeName() {
    return QByteArray(content::kSchemeName.data(), qsizetype(content::kSchemeName.size()));
}

// Replies that exist: each holds its file's bytes until the engine is done with the request.
std::atomic<size_t> liveReplies{0};

// Counts itself among the live replies while it exists.
struct CountedReply {
    CountedReply() { ++liveReplies; }
    ~CountedReply() { --liveReplies; }
    CountedReply(const CountedReply&) = delete;
    CountedReply& operator=(const CountedReply&) = delete;
};

// The browser reads a served file from this device, which keeps the server's buffer alive
// and reads it in place: no copy of the page on its way to the browser.
class SharedBytesDevice : public QBuffer, CountedReply {
public:
    SharedBytesDevice(compress::SharedBytes bytes, QObject* parent)
        : QBuffer(parent), bytes_(std::move(bytes)) {
        setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes_.data()),
                                        qsizetype(bytes_.size())));
        open(QIODevice::ReadOnly);
    }

private:
    compress::SharedBytes bytes_;
};

// The program's own page for a request that failed: the engine gets the page's bytes,
// then a read error. It shows the page in the frame (titled, naming the file and the
// fault) and still counts the load as failed, so the window's load report, scripts,
// pictures and frames all see the failure instead of a page that loaded.
class FailedRequestDevice : public QIODevice, CountedReply {
public:
    FailedRequestDevice(compress::SharedBytes page, QObject* parent)
        : QIODevice(parent), page_(std::move(page)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return false; } // the end is the read error
    qint64 bytesAvailable() const override {
        return qint64(page_.size() - sent_) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (sent_ >= page_.size()) return -1;
        const size_t n = std::min(size_t(maxSize), page_.size() - sent_);
        std::memcpy(data, page_.data() + sent_, n);
        sent_ += n;
        return qint64(n);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    compress::SharedBytes page_;
    size_t sent_ = 0;
};
} // namespace

void RegisterContentScheme() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    QWebEngineUrlScheme scheme(SchemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // No local access: pages of the scheme load no "file:" URL. Why each flag is set is
    // told in docs/ARCHITECTURE.md ("What a page may reach").
    QWebEngineUrlScheme::Flags flags = QWebEngineUrlScheme::CorsEnabled;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Pages fetch() their stored files (older engines get the fetch script, FetchShim).
    flags |= QWebEngineUrlScheme::FetchApiAllowed;
#endif
    scheme.setFlags(flags);
    QWebEngineUrlScheme::registerScheme(scheme);
}

size_t LiveSchemeReplies() {
    return liveReplies.load();
}

std::string MimeTypeForFileName(const std::string& fileName) {
    static const QMimeDatabase database;
    QList<QMimeType> types = database.mimeTypesForFileName(QString::fromStdString(fileName));
    if (types.isEmpty()) return {};
    return types.first().name().toStdString();
}

ContentProfile::ContentProfile(content::ContentServer& server) {
    server.SetMimeTypeLookup(MimeTypeForFileName);
    profile_ = new QWebEngineProfile(); // off the record
    profile_->installUrlSchemeHandler(
        SchemeName(), new ContentSchemeHandler(server, held_, errorPages_, profile_));
    requests_ = ConfinePages(profile_, held_, consent_);
    InstallFetchShim(profile_);
}

ContentProfile::~ContentProfile() {
    delete profile_;
}

void ContentSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (held_.Serve(job)) return;
    content::ServeResult result = server_.Serve(job->requestUrl().toEncoded().toStdString());
    errorPages_.Note(job->requestUrl(),
                     result.status != content::ServeStatus::Ok && !result.errorPage.empty());
    if (result.status != content::ServeStatus::Ok) {
        if (result.errorPage.empty()) {
            job->fail(result.status == content::ServeStatus::InvalidUrl
                          ? QWebEngineUrlRequestJob::UrlNotFound
                          : QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        job->reply(QByteArrayLiteral("text/html"),
                   new FailedRequestDevice(std::move(result.errorPage), job));
        return;
    }
    if (!result.redirectUrl.empty()) {
        job->redirect(QUrl(QString::fromStdString(result.redirectUrl), QUrl::TolerantMode));
        return;
    }
    auto* buffer = new SharedBytesDevice(std::move(result.data), job);
    job->reply(QByteArray::fromStdString(result.mimeType), buffer);
}

} // namespace fw::shell
