#include "shell/browser/HeldFramePages.h"

#include "content/ContentUrl.h"
#include "shell/language/ShellText.h"
#include "shell/model/NavigationRules.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

#include <utility>

namespace fw::shell {

namespace {

// The held pages live below a folder whose name no stored file can have (the compile
// leaves out hidden names), as "<n>.htm".
constexpr char kHeldFolder[] = "/.folioweaver-held/";
// How many held targets and pages are remembered; older ones are forgotten.
constexpr size_t kKept = 32;

QUrl WithoutFragment(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment);
}

QString HeldPrefix() {
    return QString::fromStdString(content::MakeContentUrl(kHeldFolder));
}

} // namespace

void HeldFramePages::Hold(const QUrl& target) {
    std::lock_guard guard(lock_);
    if (waiting_.size() >= kKept) waiting_.pop_front();
    waiting_.push_back(target);
}

std::optional<QUrl> HeldFramePages::TakeRequest(const QUrl& request) {
    std::lock_guard guard(lock_);
    const QUrl key = WithoutFragment(request);
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (WithoutFragment(*it) != key) continue;
        const int number = ++next_;
        pages_[number] = *it;
        while (pages_.size() > kKept)
            pages_.erase(pages_.begin());
        waiting_.erase(it);
        return QUrl(HeldPrefix() + QString::number(number) + QStringLiteral(".htm"));
    }
    return std::nullopt;
}

bool HeldFramePages::Serve(QWebEngineUrlRequestJob* job) {
    const QString url = job->requestUrl().toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString prefix = HeldPrefix();
    if (!url.startsWith(prefix)) return false;
    QUrl target;
    {
        std::lock_guard guard(lock_);
        QString file = url.mid(prefix.size());
        bool ok = file.endsWith(QStringLiteral(".htm"));
        const int number = ok ? file.chopped(4).toInt(&ok) : 0;
        auto found = pages_.find(number);
        if (ok && found != pages_.end()) target = found->second;
    }
    if (target.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return true;
    }
    const QString name =
        QString::fromStdString(TargetName(target.toString(QUrl::FullyEncoded).toStdString()));
    auto* buffer = new QBuffer(job);
    buffer->setData(PageHtml(name, target));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
    return true;
}

QByteArray HeldFramePages::PageHtml(const QString& name, const QUrl& target) {
    const QString shown = name.toHtmlEscaped();
    const QString href = target.toString(QUrl::FullyEncoded).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<title>%1</title><meta name=\"color-scheme\" content=\"light dark\">"
                          "<style>body{font:13px sans-serif;margin:12px}"
                          "@media (prefers-color-scheme: dark){html{background:#1b1b1d}"
                          "body{color:#dcdcdc}a{color:#8ab4f8}}</style></head><body>"
                          "<p>%3</p><p><a id=\"fw-held-open\" href=\"%2\">%4</a></p>"
                          "</body></html>")
        .arg(shown, href,
             Folioweaver::tr("This frame would open <b>%1</b> outside the eBook.").arg(shown),
             Folioweaver::tr("Open %1").arg(shown))
        .toUtf8();
}

} // namespace fw::shell
