#pragma once
// The page an eBook opens at when its command line names one instead of the home page.
//
// The argument may be written three ways, optionally enclosed in single quotes:
// - an internal URL, "fv32pp:" followed by a path (escapes decoded, folder steps resolved,
//   letter case folded as catalog names are);
// - an absolute path as the author's disk spelt it ("/home/ann/book/library/os.html",
//   or "c:\site\a.htm" for an eBook compiled on Windows), used as it is;
// - a path relative to the eBook's source folder ("library/os.html", "./os.html"), so
//   that a reader need not know where the author built the eBook.
// A query ("?q=x") and a fragment ("#part") are no part of the file: they are kept for the
// browser, so that the page's script sees them, but the document is the file alone. (The
// window's main page stays the eBook's home page: Home returns there, and root-relative
// links are measured from it, whichever page the window started at.)

#include <functional>
#include <string>
#include <string_view>

namespace fw::content {

struct StartPage {
    // The file's path: absolute, without query or fragment. Empty when
    // the argument names no file (it is empty, only a query or a fragment, or a folder):
    // the eBook then opens at its home page.
    std::string document;
    // Where the browser goes (for NavigatePage, which puts the scheme in front): the
    // document with "%", "?" and "#" escaped, followed by the argument's query and fragment.
    std::string navigation;
};

// True when a path names a stored file (a catalog look-up); may be empty. A plain path
// that names a stored file as a whole keeps its "?" and "#" as part of the name.
using StoredNameTest = std::function<bool(std::string_view path)>;

// The start page an argument names, for an eBook compiled from `sourceRoot`.
StartPage ResolveStartPage(std::string_view argument, std::string_view sourceRoot,
                           const StoredNameTest& isStoredName = {});

} // namespace fw::content
