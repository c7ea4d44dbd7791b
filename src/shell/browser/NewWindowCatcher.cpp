#include "shell/browser/NewWindowCatcher.h"

#include "shell/browser/BrowserPage.h"
#include "shell/model/NavigationRules.h"
#include "shell/platform/Desktop.h"

namespace fw::shell {

QWebEnginePage* NewWindowCatcher::NewPage() {
    auto* page = new BrowserPage(profile_, this);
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

void NewWindowCatcher::HandOn(const QString& url) {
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
