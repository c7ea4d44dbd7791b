#pragma once
// `folioweaver print`: one stored page of an eBook printed to a PDF file without a window,
// as the viewer prints it (the page's header and footer on every page, the reader's saved
// page setup as the paper). No one looks at the page: its dialogs (alert, confirm, prompt)
// are answered as dismissed, never shown. The application object must exist (the command
// makes it, with the offscreen platform) and the engine be prepared (PrepareBrowserEngine).

#include "core/OutputFile.h"
#include "reader/PageSetup.h"

#include <memory>
#include <string>

namespace fw::shell {

// Shows the stored page `page` (a path below the eBook's catalog, as the viewer navigates)
// of the eBook at `ebook` on a page of its own, the eBook served as its viewer serves it,
// and prints it on `paper` to `output` (committed only when the print is complete).
// Returns an empty text on success, otherwise the fault (nothing is then written). Throws
// FormatError when the eBook cannot be read.
std::string PrintStoredPage(const std::string& ebook, const std::string& page,
                            const reader::PageSetup& paper, std::unique_ptr<OutputFile> output);

} // namespace fw::shell
