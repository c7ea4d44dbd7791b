#include "shell/browser/NewWindowCatcher.h"

#include "shell/browser/BrowserPage.h"
#include "shell/model/NavigationRules.h"
#include "shell/platform/Desktop.h"

namespace fw::shell {

QWebEnginePage* NewWindowCatcher::NewPage(NavigationContext context) {
    auto* page = new BrowserPage(profile_, this);
    // The engine opens a window only while a click or key of the reader is handled, but a
    // page's script may use any click (on plain text too) for one: what the window opens
    // is the page's choice, and never leaves as the reader's own.
    page->BeforeNavigate = [page, context = std::move(context)](const QUrl& url,
                                                                const NavigationSource&) {
        HandOn(QString::fromStdString(DesignUrl(url.toString().toStdString())), context);
        page->deleteLater();
        return NavigationAnswer::Refuse;
    };
    page->NewWindow = [](QWebEnginePage::WebWindowType) { return nullptr; };
    return page;
}

void NewWindowCatcher::HandOn(const QString& url, const NavigationContext& context) {
    const NewWindowDecision decision = ClassifyNewWindow(url.toStdString(), context);
    const QString target = QString::fromStdString(decision.url);
    switch (decision.kind) {
    case NewWindowKind::Drop:
        break;
    case NewWindowKind::SecondProcess:
        CurrentDesktop().StartSelf({target});
        break;
    case NewWindowKind::Desktop:
        CurrentDesktop().OpenUrl(QUrl(target));
        break;
    }
}

} // namespace fw::shell
