#include "shell/explorer/KeptLocation.h"

#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "reader/Locations.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/model/BookNavigation.h"
#include "shell/model/NavigationRules.h"
#include "shell/model/PresentedBook.h"
#include "shell/platform/Desktop.h"

#include <QUrl>

namespace fw::shell {

namespace {

// The URL the browser is sent to for `path`, as the navigation rules will see it.
QUrl PageUrl(const std::string& path) {
    return QUrl(QString::fromStdString(content::MakeContentUrl(path)), QUrl::TolerantMode);
}

// Whether the window's server has the file the URL names.
bool Served(const QUrl& url, const PresentedBook& book, const content::ContentServer& server) {
    const std::string encoded = url.toString(QUrl::FullyEncoded).toStdString();
    const std::string path = content::RequestPath(encoded);
    if (path.empty()) return false;
    if (book.PresentationMode() && book.Catalog().Contains(path)) return true;
    // A file beside the eBook, a catalog of Windows paths, a file on disk while authoring:
    // the server's own rules decide.
    return server.Serve(encoded).status != content::ServeStatus::InvalidUrl;
}

} // namespace

KeptTarget DecideKeptLocation(std::string_view location, const PresentedBook& book,
                              const content::ContentServer& server) {
    const reader::Reopen reopen = reader::ReopenLocation(location);
    switch (reopen.kind) {
    case reader::Reopen::Kind::None:
        return {};
    case reader::Reopen::Kind::Web: {
        const QUrl url(QString::fromStdString(reopen.target), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return {};
        return {KeptTarget::Kind::Web, reopen.target};
    }
    case reader::Reopen::Kind::Page:
        break;
    }
    // A plain page of the window, decided once on the file it names.
    const std::optional<std::string> page =
        PlainPageTarget(reopen.target, NavigationContextOf(book));
    if (!page) return {};
    const QUrl url = PageUrl(*page);
    if (!url.isValid() || !Served(url, book, server)) return {};
    return {KeptTarget::Kind::Page, *page};
}

bool OpenKeptLocation(std::string_view location, const PresentedBook& book,
                      const content::ContentServer& server, BrowserHost& host) {
    const KeptTarget decision = DecideKeptLocation(location, book, server);
    switch (decision.kind) {
    case KeptTarget::Kind::Page:
        if (BrowserView* view = host.View()) {
            view->NavigatePage(decision.target, {}, BrowserView::For::Page);
            return true;
        }
        return false;
    case KeptTarget::Kind::Web:
        CurrentDesktop().OpenUrl(QUrl(QString::fromStdString(decision.target), QUrl::StrictMode));
        return true;
    case KeptTarget::Kind::Refused:
        break;
    }
    return false;
}

} // namespace fw::shell
