#include "shell/navigation/SessionNavigation.h"

#include "core/ExternalOpen.h"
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

} // namespace fw::shell
