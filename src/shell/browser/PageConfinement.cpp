#include "shell/browser/PageConfinement.h"

#include "content/ContentUrl.h"
#include "shell/browser/HeldFramePages.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <array>

namespace fw::shell {

bool PageMayRequest(std::string_view scheme, bool document) {
    // Documents made in the page itself.
    static constexpr std::array<std::string_view, 3> kInPage = {"data", "blob", "about"};
    // What the web serves; its documents go to the desktop instead.
    static constexpr std::array<std::string_view, 4> kWeb = {"http", "https", "ws", "wss"};
    if (scheme == content::kSchemeName) return true;
    for (std::string_view allowed : kInPage)
        if (scheme == allowed) return true;
    if (document) return false;
    for (std::string_view allowed : kWeb)
        if (scheme == allowed) return true;
    return false;
}

void PageRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    const bool frame = type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
    const bool document = frame || type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    if (frame) {
        if (std::optional<QUrl> page = held_.TakeRequest(info.requestUrl())) {
            info.redirect(*page);
            return;
        }
    }
    const QByteArray scheme = info.requestUrl().scheme().toLower().toLatin1();
    if (!PageMayRequest(std::string_view(scheme.constData(), size_t(scheme.size())), document))
        info.block(true);
}

void ConfinePages(QWebEngineProfile* profile, HeldFramePages& held) {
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
    profile->setUrlRequestInterceptor(new PageRequestInterceptor(held, profile));
}

} // namespace fw::shell
