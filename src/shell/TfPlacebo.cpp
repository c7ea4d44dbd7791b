#include "shell/TfPlacebo.h"

#include "shell/Desktop.h"
#include "shell/NavigationRules.h"
#include "shell/TMyWebPage.h"

namespace fw::shell {

QWebEnginePage* TfPlacebo::NewPage() {
    auto* page = new TMyWebPage(this);
    // The engine opens a window only for the reader's click (pages may not open windows
    // from script), so its first navigation is the reader's.
    page->BeforeNavigate = [page](const QUrl& url, const NavigationSource&) {
        HandOn(QString::fromStdString(DesignUrl(url.toString().toStdString())));
        page->deleteLater();
        return NavigationAnswer::Refuse;
    };
    page->NewWindow = [](QWebEnginePage::WebWindowType) { return nullptr; };
    return page;
}

void TfPlacebo::HandOn(const QString& url) {
    switch (ClassifyNewWindow(url.toStdString())) {
    case NewWindowKind::Drop:
        break;
    case NewWindowKind::SecondProcess:
        CurrentDesktop().StartSelf({url});
        break;
    case NewWindowKind::Desktop:
        CurrentDesktop().OpenUrl(QUrl(url));
        break;
    }
}

} // namespace fw::shell
