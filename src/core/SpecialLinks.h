#pragma once
// The special links: a link ending in one of these names (exact case) is no page but a
// command of the window, the action of that design name (run once the browser is idle).
// The window carries them out (src/shell/browsing); the compile report lists them.

#include <array>
#include <string_view>

namespace fw {

// Tested in this order; the last match wins.
struct SpecialLink {
    std::string_view name;    // "#FWBACK"
    std::string_view command; // the action it triggers ("mBack")
};
inline constexpr std::array<SpecialLink, 9> kSpecialLinks = {{
    {"#FWSEARCH", "mBarSearch"}, // show the search page of the explorer bar
    {"#FWADDTOFAVORITES", "mAddToFavorites"},
    {"#FWFAVORITES", "mBarFavorites"}, // show the favorites page
    {"#FWHISTORY", "mBarHistory"},     // show the history page
    {"#FWEXIT", "ExitCommand"},        // end the eBook, kiosk mode included
    {"#FWBACK", "mBack"},
    {"#FWFORWARD", "mForward"},
    {"#FWPRINT", "mPrint"},
    {"#FWPAGESETUP", "mPageSetup"},
}};

// The special link name `url` ends with (the last match of the table), or empty.
std::string_view FindSpecialLink(std::string_view url);
// The command of a special link name of the table; empty for any other text.
std::string_view SpecialLinkCommand(std::string_view name);

} // namespace fw
