#pragma once
// What a page may reach. An eBook's pages are web content written by whoever made the
// eBook; they reach the eBook's own files through the content scheme and nothing else on
// the disk, and what they ask of the engine is confined here, once, on the profile that
// every browser of a window shares: the engine's settings, and an interceptor that sees
// every request a page makes. docs/ARCHITECTURE.md says why each setting is as it is.

#include <QWebEngineUrlRequestInterceptor>

#include <string_view>

class QWebEngineProfile;

namespace fw::shell {

class HeldFramePages;

// Sets the profile's settings and installs the request interceptor (owned by the profile),
// which sends held frame requests to the pages of `held`.
void ConfinePages(QWebEngineProfile* profile, HeldFramePages& held);

// Whether a page may make a request of this URL scheme (lower case): a document of a
// window or frame only from the content scheme or made in the page (data:, blob:,
// about:); a picture, style sheet, script, XMLHttpRequest or fetch also from the web.
// Never a local file ("file:"), nor the program's own resources ("qrc:"), nor any other
// scheme.
bool PageMayRequest(std::string_view scheme, bool document);

class PageRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    PageRequestInterceptor(HeldFramePages& held, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), held_(held) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    HeldFramePages& held_;
};

} // namespace fw::shell
