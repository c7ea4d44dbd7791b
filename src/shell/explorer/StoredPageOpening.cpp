/*
 * Opens a catalog page either in the whole window or in the eBook's target frame. When a target
 * frame applies and a document is shown, the frame count is asked from the page asynchronously and
 * the page is shown from that answer. The returned value therefore says only whether the entry
 * qualifies, not that the page has appeared.
 */
#include "shell/explorer/StoredPageOpening.h"

#include "content/ContentUrl.h"
#include "core/CompilerOptions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browsing/NamedPage.h"
#include "shell/model/BookNavigation.h"
#include "shell/model/PresentedBook.h"

#include <QPointer>
#include <QWebEngineScript>

#include <string>
#include <utility>

namespace fw::shell {

bool OpenCatalogPage(BrowserHost& host, const PresentedBook& book, std::size_t entry,
                     bool isFrameset, std::function<void(const std::string& frame)> beforeShow) {
    const fw::Catalog& catalog = book.Catalog();
    if (entry >= catalog.size()) return false;
    const std::string path = content::EscapeUrlPath(catalog[entry].Name);
    // The check runs on the escaped path; an entry that is no plain page target returns false
    // before any view is touched.
    if (!PlainPageTarget(path, NavigationContextOf(book))) return false;
    BrowserView* view = host.View();
    // Without a view the entry still counts as opened: true, with nothing shown.
    if (!view) return true;
    // The eBook's target frame takes the page when the shown page has frames; a frameset
    // page fills the whole window.
    const std::string target =
        book.Options() && !isFrameset ? book.Options()->TargetFrame : std::string();
    if (target.empty() || !view->HasDocument()) {
        if (beforeShow) beforeShow(std::string());
        ShowNamedPage(*view, book, path);
        return true;
    }
    // The answer arrives later; the guard makes the callback do nothing if the view has been
    // destroyed meanwhile.
    QPointer<BrowserView> guard(view);
    view->page()->runJavaScript(
        QStringLiteral("window.frames.length"), QWebEngineScript::ApplicationWorld,
        [guard, &book, path, target, beforeShow = std::move(beforeShow)](const QVariant& frames) {
            if (!guard) return;
            // For example, a shown page with two frames gives the target frame; zero frames gives
            // an empty name, the whole window.
            const std::string frame = frames.toInt() > 0 ? target : std::string();
            if (beforeShow) beforeShow(frame);
            ShowNamedPage(*guard, book, path, frame);
        });
    return true;
}

} // namespace fw::shell
