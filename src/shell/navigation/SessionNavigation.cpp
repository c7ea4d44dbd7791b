#include "shell/navigation/SessionNavigation.h"

#include "core/ExternalOpen.h"
#include "shell/browser/BrowserView.h"
#include "shell/session/EBookSession.h"

namespace fw::shell {

NavigationContext NavigationContextOf(const EBookSession& session) {
    NavigationContext context;
    context.needsExternalOpen = [&session](std::string_view link) {
        return NeedsExternalOpen(link, session.PresentationMode(), [&session](std::string_view n) {
            return session.Catalog().Contains(n);
        });
    };
    return context;
}

bool ShowNamedPage(BrowserView& view, const EBookSession& session, std::string_view path,
                   const std::string& frame) {
    const std::optional<std::string> page = PlainPageTarget(path, NavigationContextOf(session));
    if (!page) return false;
    view.NavigatePage(*page, frame, BrowserView::For::Page);
    return true;
}

} // namespace fw::shell
