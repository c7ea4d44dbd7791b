#pragma once
// The one way to show a page that a page or the eBook named.

#include <string>
#include <string_view>

namespace fw::shell {

class BrowserView;
class PresentedBook;

// Shows a page that a page or the eBook named (a form action's next page, the home page, a
// kept location, a search hit; see PlainPageTarget) in `view`, in the frame `frame` when
// the shown document has one of that name: only a plain page of the window, decided once on
// the file it names, and as the page's navigation, which never leaves the window. False
// (nothing happens) when it is no such page.
bool ShowNamedPage(BrowserView& view, const PresentedBook& book, std::string_view path,
                   const std::string& frame = {});

} // namespace fw::shell
