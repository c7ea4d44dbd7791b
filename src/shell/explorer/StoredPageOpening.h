#pragma once
// A page of the eBook's catalog opened from the explorer bar (a search hit, a keyword of
// the index): the one way both go.

#include <cstddef>
#include <functional>
#include <string>

namespace fw::shell {

class BrowserHost;
class PresentedBook;

// Opens catalog entry `entry` of `book` in the host's view: only as a plain page of the
// window (a stored name whose step starts with ">" would make a program link of it); in
// the eBook's target frame when the page shown has frames and the entry is no frameset
// (`isFrameset`), which fills the whole window. `beforeShow(frame)` runs just before the
// page is asked for (the frames are known only then), with the name of the frame that takes
// it (empty: the whole window). False (nothing happens) when the entry is no such page.
bool OpenCatalogPage(BrowserHost& host, const PresentedBook& book, std::size_t entry,
                     bool isFrameset,
                     std::function<void(const std::string& frame)> beforeShow = {});

} // namespace fw::shell
