#include "shell/ContentScheme.h"

#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "shell/HeldFramePage.h"
#include "shell/PageConfinement.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace fw::shell {

namespace {
QByteArray SchemeName() {
    return QByteArray(content::kSchemeName.data(), qsizetype(content::kSchemeName.size()));
}

// The browser reads a served file from this device, which keeps the server's buffer alive
// and reads it in place: no copy of the page on its way to the browser.
class SharedBytesDevice : public QBuffer {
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
} // namespace

void RegisterContentScheme() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    QWebEngineUrlScheme scheme(SchemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // No local access: pages of the scheme load no "file:" URL. Why each flag is set is
    // told in docs/ARCHITECTURE.md ("What a page may reach").
    scheme.setFlags(QWebEngineUrlScheme::ViewSourceAllowed | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

std::string MimeTypeForFileName(const std::string& fileName) {
    static const QMimeDatabase database;
    QList<QMimeType> types = database.mimeTypesForFileName(QString::fromStdString(fileName));
    if (types.isEmpty()) return {};
    return types.first().name().toStdString();
}

QWebEngineProfile* SharedProfile() {
    static QWebEngineProfile* profile = [] {
        content::TheContentServer().SetMimeTypeLookup(MimeTypeForFileName);
        // Off the record; it lives as long as the application object.
        auto* p = new QWebEngineProfile(QCoreApplication::instance());
        p->installUrlSchemeHandler(SchemeName(), new ContentSchemeHandler(p));
        ConfinePages(p);
        return p;
    }();
    return profile;
}

void ContentSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    if (ServeHeldFramePage(job)) return;
    content::ServeResult result =
        content::TheContentServer().Serve(job->requestUrl().toEncoded().toStdString());
    switch (result.status) {
    case content::ServeStatus::InvalidUrl:
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    case content::ServeStatus::Failed:
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    case content::ServeStatus::Ok:
        break;
    }
    if (!result.redirectUrl.empty()) {
        job->redirect(QUrl(QString::fromStdString(result.redirectUrl), QUrl::TolerantMode));
        return;
    }
    auto* buffer = new SharedBytesDevice(std::move(result.data), job);
    job->reply(QByteArray::fromStdString(result.mimeType), buffer);
}

} // namespace fw::shell
