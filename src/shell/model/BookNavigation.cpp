/*
 * Builds the navigation context for a presented book by asking core's NeedsExternalOpen with that
 * book's presentation mode and the contents of its catalog.
 */
#include "shell/model/BookNavigation.h"

#include "core/ExternalOpen.h"
#include "shell/model/PresentedBook.h"

namespace fw::shell {

NavigationContext NavigationContextOf(const PresentedBook& book) {
    NavigationContext context;
    // The lambda holds the book by reference and reads the mode and catalog on each call, so it
    // follows the book's current state.
    context.needsExternalOpen = [&book](std::string_view link) {
        return NeedsExternalOpen(link, book.PresentationMode(), [&book](std::string_view n) {
            return book.Catalog().Contains(n);
        });
    };
    return context;
}

} // namespace fw::shell
