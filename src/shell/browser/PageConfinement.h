#pragma once
// What a page may reach. An eBook's pages are web content written by whoever made the
// eBook; they reach the eBook's own files through the content scheme and nothing else on
// the disk, and the network only when the reader allowed it for the eBook. What they ask
// of the engine is confined here, once, on the profile that every browser of a window
// shares: the engine's settings, and an interceptor that sees every request a page makes.
// docs/ARCHITECTURE.md says why each setting is as it is, and what the engine's switches
// (EngineSwitches) close that no interceptor sees.

#include <QWebEngineUrlRequestInterceptor>

#include <string_view>

class QWebEngineProfile;

namespace fw::reader {
class NetworkConsent;
}

namespace fw::shell {

class HeldFramePages;
class PageRequestInterceptor;

// Sets the profile's settings and installs the request interceptor (owned by the profile),
// which sends held frame requests to the pages of `held` and lets a request for a network
// address through only as `consent` says.
PageRequestInterceptor* ConfinePages(QWebEngineProfile* profile, HeldFramePages& held,
                                     reader::NetworkConsent& consent);

// Where a request of a page may go, by its URL scheme (lower case).
enum class PageReach {
    Page,    // the content scheme, or made in the page (data:, blob:, about:): always
    Network, // a network address (http, https, ws, wss) for a picture, style sheet, font,
             // script, medium, XMLHttpRequest, fetch, beacon, WebSocket, worker: only with
             // the reader's consent for the eBook
    Never,   // a document (window or frame) from the network (it goes to the desktop
             // instead), a local file ("file:"), the program's own resources ("qrc:"), any
             // other scheme
};
PageReach ReachOfRequest(std::string_view scheme, bool document);

class PageRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    PageRequestInterceptor(HeldFramePages& held, reader::NetworkConsent& consent, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), held_(held), consent_(consent) {}
    // Runs on the engine's thread.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

signals:
    // The first request for a network address while the reader has not answered (`host`
    // in its ASCII form). Emitted on the engine's thread: connect with a queued connection.
    void NetworkWanted(const QString& host);

private:
    HeldFramePages& held_;
    reader::NetworkConsent& consent_;
};

} // namespace fw::shell
