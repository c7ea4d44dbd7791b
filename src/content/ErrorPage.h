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

// Whether `path` lies below the folder `sourceRoot` (compared without regard to case).
bool LiesBelow(std::string_view path, std::string_view sourceRoot);

// The fault of a link to a file outside the eBook's source folder that the eBook does not
// hold (an absolute path into another package's documentation, say): such a link is named
// as it stands, since the eBook may well hold a file of the same name of its own.
inline constexpr std::string_view kOutsideEBookFault =
    "This link points outside the eBook: the eBook holds only the files below its own "
    "folder.";

// The title of the page: "Cannot show " and the shown name.
std::string ErrorPageTitle(std::string_view shownName);

// The whole page (UTF-8 HTML): the title, the shown name and the fault; light, or dark for a
// reader who prefers dark colours (the window's dark pages).
std::string ErrorPageHtml(std::string_view shownName, std::string_view fault);

} // namespace fw::content
