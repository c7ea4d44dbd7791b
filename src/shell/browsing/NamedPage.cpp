/*
 * Turns a named path into a plain page of the window through PlainPageTarget and loads it as a
 * page navigation; a rejected path loads nothing and returns false.
 */
#include "shell/browsing/NamedPage.h"

#include "shell/browser/BrowserView.h"
#include "shell/model/BookNavigation.h"

namespace fw::shell {

bool ShowNamedPage(BrowserView& view, const PresentedBook& book, std::string_view path,
                   const std::string& frame) {
    const std::optional<std::string> page = PlainPageTarget(path, NavigationContextOf(book));
    if (!page) return false;
    view.NavigatePage(*page, frame, BrowserView::For::Page);
    return true;
}

} // namespace fw::shell
