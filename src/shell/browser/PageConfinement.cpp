#include "shell/browser/PageConfinement.h"

#include "content/ContentUrl.h"
#include "reader/NetworkConsent.h"
#include "shell/browser/HeldFramePages.h"
#include "shell/browser/PeerConnectionGuard.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <array>

namespace fw::shell {

PageReach ReachOfRequest(std::string_view scheme, bool document) {
    // Documents made in the page itself.
    static constexpr std::array<std::string_view, 3> kInPage = {"data", "blob", "about"};
    // What the network serves; its documents go to the desktop instead.
    static constexpr std::array<std::string_view, 4> kNetwork = {"http", "https", "ws", "wss"};
    if (scheme == content::kSchemeName) return PageReach::Page;
    for (std::string_view allowed : kInPage)
        if (scheme == allowed) return PageReach::Page;
    if (document) return PageReach::Never;
    for (std::string_view network : kNetwork)
        if (scheme == network) return PageReach::Network;
    return PageReach::Never;
}

void PageRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    const bool frame = type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
    const bool document = frame || type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    const QUrl url = info.requestUrl();
    if (frame) {
        if (std::optional<QUrl> page = held_.TakeRequest(url)) {
            info.redirect(*page);
            return;
        }
    }
    const QByteArray scheme = url.scheme().toLower().toLatin1();
    switch (ReachOfRequest(std::string_view(scheme.constData(), size_t(scheme.size())), document)) {
    case PageReach::Page:
        return;
    case PageReach::Network: {
        // The host in its ASCII form: what the reader is asked about is what is reached.
        const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
        const reader::NetworkConsent::Decision decision =
            consent_.Request(std::string_view(host.constData(), size_t(host.size())));
        if (decision.ask) emit NetworkWanted(QString::fromLatin1(host));
        // Refused at once: the page's load fails, nothing waits for the answer.
        if (!decision.allowed) info.block(true);
        return;
    }
    case PageReach::Never:
        break;
    }
    info.block(true);
}

PageRequestInterceptor* ConfinePages(QWebEngineProfile* profile, HeldFramePages& held,
                                     reader::NetworkConsent& consent) {
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    InstallPeerConnectionGuard(profile);
    auto* interceptor = new PageRequestInterceptor(held, consent, profile);
    profile->setUrlRequestInterceptor(interceptor);
    return interceptor;
}

} // namespace fw::shell
