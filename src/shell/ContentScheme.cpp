#include "shell/ContentScheme.h"

#include "content/ContentServer.h"
#include "content/ContentUrl.h"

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
} // namespace

void RegisterContentScheme() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    QWebEngineUrlScheme scheme(SchemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::ViewSourceAllowed | QWebEngineUrlScheme::CorsEnabled);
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
        return p;
    }();
    return profile;
}

void ContentSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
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
    auto* buffer = new QBuffer(job);
    buffer->setData(reinterpret_cast<const char*>(result.data.data()),
                    qsizetype(result.data.size()));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArray::fromStdString(result.mimeType), buffer);
}

} // namespace fw::shell
