#pragma once
// The navigation rules' context for the window's eBook, for every part that asks the rules
// about a URL (the navigation controller, kept locations, form actions' next pages), and
// the one way to show a page that a page or the eBook named.

#include "shell/model/NavigationRules.h"

#include <string>
#include <string_view>

namespace fw::shell {

class BrowserView;
class EBookSession;

// Stored files the browser cannot show are those of the session's catalog that need an
// outside program (none while authoring). `session` must outlive the context.
NavigationContext NavigationContextOf(const EBookSession& session);

// Shows a page that a page or the eBook named (a form action's next page, the home page, a
// kept location, a search hit; see PlainPageTarget) in `view`, in the frame `frame` when
// the shown document has one of that name: only a plain page of the window, decided once on
// the file it names, and as the page's navigation, which never leaves the window. False
// (nothing happens) when it is no such page.
bool ShowNamedPage(BrowserView& view, const EBookSession& session, std::string_view path,
                   const std::string& frame = {});

} // namespace fw::shell
