#include "shell/HeldFramePage.h"

#include "content/ContentUrl.h"
#include "shell/NavigationRules.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>

#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace fw::shell {

namespace {

// The held pages live below a folder whose name no stored file can have (the compile
// leaves out hidden names), as "<n>.htm".
constexpr char kHeldFolder[] = "/.folioweaver-held/";
// How many held targets and pages are remembered; older ones are forgotten.
constexpr size_t kKept = 32;

struct HeldPages {
    std::mutex lock;
    std::deque<QUrl> waiting;  // held targets whose frame request has not come yet
    std::map<int, QUrl> pages; // page number -> target
    int next = 0;
};

HeldPages& Held() {
    static HeldPages held;
    return held;
}

QUrl WithoutFragment(const QUrl& url) {
    return url.adjusted(QUrl::RemoveFragment);
}

QString HeldPrefix() {
    return QString::fromStdString(content::MakeContentUrl(kHeldFolder));
}

} // namespace

void HoldFrameNavigation(const QUrl& target) {
    HeldPages& held = Held();
    std::lock_guard guard(held.lock);
    if (held.waiting.size() >= kKept) held.waiting.pop_front();
    held.waiting.push_back(target);
}

std::optional<QUrl> TakeHeldFrameRequest(const QUrl& request) {
    HeldPages& held = Held();
    std::lock_guard guard(held.lock);
    const QUrl key = WithoutFragment(request);
    for (auto it = held.waiting.begin(); it != held.waiting.end(); ++it) {
        if (WithoutFragment(*it) != key) continue;
        const int number = ++held.next;
        held.pages[number] = *it;
        while (held.pages.size() > kKept)
            held.pages.erase(held.pages.begin());
        held.waiting.erase(it);
        return QUrl(HeldPrefix() + QString::number(number) + QStringLiteral(".htm"));
    }
    return std::nullopt;
}

bool ServeHeldFramePage(QWebEngineUrlRequestJob* job) {
    const QString url = job->requestUrl().toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString prefix = HeldPrefix();
    if (!url.startsWith(prefix)) return false;
    QUrl target;
    {
        HeldPages& held = Held();
        std::lock_guard guard(held.lock);
        QString file = url.mid(prefix.size());
        bool ok = file.endsWith(QStringLiteral(".htm"));
        const int number = ok ? file.chopped(4).toInt(&ok) : 0;
        auto found = held.pages.find(number);
        if (ok && found != held.pages.end()) target = found->second;
    }
    if (target.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return true;
    }
    const QString name =
        QString::fromStdString(TargetName(target.toString(QUrl::FullyEncoded).toStdString()));
    auto* buffer = new QBuffer(job);
    buffer->setData(HeldFramePageHtml(name, target));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), buffer);
    return true;
}

QByteArray HeldFramePageHtml(const QString& name, const QUrl& target) {
    const QString shown = name.toHtmlEscaped();
    const QString href = target.toString(QUrl::FullyEncoded).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<title>%1</title><style>body{font:13px sans-serif;margin:12px}"
                          "</style></head><body>"
                          "<p>This frame would open <b>%1</b> outside the eBook.</p>"
                          "<p><a id=\"fw-held-open\" href=\"%2\">Open %1</a></p>"
                          "</body></html>")
        .arg(shown, href)
        .toUtf8();
}

} // namespace fw::shell
