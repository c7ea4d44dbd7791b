#pragma once
// Where a page of the history or the favorites lies, and the name a page goes by.
//
// The browser reports a page's location as a URL: an internal URL ("fv32pp:" + path, with
// its query and fragment) for a page of the eBook, a web address for an outside page the
// eBook allows. A favorite keeps the location of an eBook page without the scheme prefix
// (the form every eBook's favorites have had) and any other location whole, so that an
// outside page is never mistaken for a path.

#include <string>
#include <string_view>

namespace fw::reader {

// What a favorite stores for the page at `url`: an internal URL without its "fv32pp:"
// prefix ("/home/ann/book/a.htm?x=1"), any other location as it is.
std::string StoredLocation(std::string_view url);

// How the shell goes back to a kept location (a favorite's stored data, or the URL a
// history entry keeps).
struct Reopen {
    enum class Kind {
        Page, // a page of the eBook: NavigatePage(target), no target frame
        Web,  // an outside page (http:, https:): the way the eBook treats outside links
        None, // nothing to open (empty, or a scheme the viewer never shows)
    };
    Kind kind = Kind::None;
    std::string target;
};
Reopen ReopenLocation(std::string_view location);

// The name a page goes by in the window title, the history and the favorites: its title,
// trimmed; for a page without one (a text file, a picture: the engine then reports its
// URL as the title) the name of its file below the source folder (content::LocationTitle).
// Empty only when both are empty.
std::string PageName(std::string_view title, std::string_view url, std::string_view sourceRoot);

} // namespace fw::reader
