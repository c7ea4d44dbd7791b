#pragma once
// A location the reader kept, opened again: the URL of a history entry's first visit or a
// favorite's stored data. Either may have come from a page (a script can rename its page
// and change its URL, and whatever sits in the settings store is only text), so it is
// checked as untrusted input before the window goes there:
//
// - a page of the eBook (a stored file, or a file beside the eBook when the eBook allows
//   them; while authoring, a file on disk) that the navigation rules let through as a plain
//   page (PlainPageTarget, on the file it names) opens in the main browser, as the whole
//   page, and its navigation never leaves the window;
// - a web address (http:, https:) goes to the desktop, as an outside link of the eBook;
// - anything else is refused: a special link ("#FWEXIT" ...), a program link, a stored
//   document that only another program opens, a file the eBook does not have, another
//   scheme (javascript:, file: ...).

#include <string>
#include <string_view>

namespace fw::content {
class ContentServer;
}

namespace fw::shell {

class BrowserHost;
class PresentedBook;

struct KeptTarget {
    enum class Kind { Page, Web, Refused };
    Kind kind = Kind::Refused;
    std::string target; // Page: the path for the browser, with its query and fragment;
                        // Web: the address
};

KeptTarget DecideKeptLocation(std::string_view location, const PresentedBook& book,
                              const content::ContentServer& server);

// Carries the decision out; false when the location was refused (nothing happened).
bool OpenKeptLocation(std::string_view location, const PresentedBook& book,
                      const content::ContentServer& server, BrowserHost& host);

} // namespace fw::shell
