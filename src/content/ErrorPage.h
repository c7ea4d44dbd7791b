#pragma once
// The page shown in place of a file that cannot be served (not in the eBook, or stored
// bytes that cannot be produced): a small page of the program's own that names the file
// and the fault. Every text from outside is HTML-escaped.

#include <string>
#include <string_view>

namespace fw::content {

// `text` with &, <, >, " and ' written as character references.
std::string EscapeHtml(std::string_view text);

// The name a failed request is shown by: the path below `sourceRoot` (compared without
// regard to case), or else the file name alone, so that the author's build folders stay
// out of the page. With an empty `sourceRoot` (authoring: the author's own disk) the path
// as it is.
std::string ShownName(std::string_view path, std::string_view sourceRoot);

// The title of the page: "Cannot show " and the shown name.
std::string ErrorPageTitle(std::string_view shownName);

// The whole page (UTF-8 HTML): the title, the shown name and the fault.
std::string ErrorPageHtml(std::string_view shownName, std::string_view fault);

} // namespace fw::content
