#pragma once
// The reader's page setup, kept in the Registry under the key the page setup has always
// had ("\Software\Microsoft\Internet Explorer\PageSetup"):
// - "header", "footer": strings, the page setup's own header and footer texts; printing a
//   page replaces them with the page's texts for as long as it prints
//   (PrintHeaderSession) and then puts back exactly what was there;
// - "margin_top", "margin_bottom", "margin_left", "margin_right": strings, in inches
//   ("0.750000"), as that key has always held them;
// - "paper": string, a paper name of PaperSizes() ("A4", "Letter" ...);
// - "orientation": string, "portrait" or "landscape".
// The print dialog (shell) and the command line's print read and write them through
// LoadPageSetup and SavePageSetup; nothing here knows Qt (the shell maps the paper name
// and the millimetres to QPageLayout).

#include "core/Registry.h"
#include "reader/PrintHeader.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fw::reader {

inline constexpr std::string_view kPageSetupKey =
    "\\Software\\Microsoft\\Internet Explorer\\PageSetup";

struct PaperSize {
    std::string_view name; // as stored, and as Qt's QPageSize keys name it
    double widthMm;        // portrait
    double heightMm;
};
// The papers the page setup offers.
std::span<const PaperSize> PaperSizes();
// The paper of that name (compared without regard to case), or null.
const PaperSize* FindPaper(std::string_view name);

struct PageSetup {
    std::string paper = "A4";
    bool landscape = false;
    // Margins in millimetres (0.75 inch each by default).
    double marginTopMm = 19.05;
    double marginBottomMm = 19.05;
    double marginLeftMm = 19.05;
    double marginRightMm = 19.05;

    bool operator==(const PageSetup&) const = default;
};

// The saved page setup. A value that is missing or that does not make sense (an unknown
// paper, a negative margin, margins that leave no room on the paper) reads as the default
// of its field (the four margins together). Throws RegistryError when the store cannot be
// used.
PageSetup LoadPageSetup(const Registry& registry);
// Saves the paper, orientation and margins (not the header and footer). A paper that
// PaperSizes() does not know, or margins that leave no room, are saved as the defaults.
// Throws RegistryError.
void SavePageSetup(Registry& registry, const PageSetup& setup);

// The page setup's header and footer replaced by a page's texts while it prints.
//
// Begin: when the page setup key exists, its "header" and "footer" are kept and the
// page's texts written in their place (also when empty); when it does not, nothing is
// written and nothing will be restored. Restore (once; the destructor does it when it was
// not called) puts back exactly what was kept: a text as it was, an empty one empty, a
// missing value removed. So a page's texts never stay in the reader's page setup.
//
// The texts printed are always the page's (PrintTexts), whatever the Registry holds: the
// shell keeps the session for as long as the engine prints (printing does not block the
// window) and restores when the print has finished or failed.
class PrintHeaderSession {
public:
    // Throws RegistryError when the store cannot be used (then nothing was changed).
    PrintHeaderSession(Registry& registry, const PrintTexts& pageTexts);
    ~PrintHeaderSession();
    PrintHeaderSession(PrintHeaderSession&& other) noexcept;
    PrintHeaderSession& operator=(PrintHeaderSession&&) = delete;
    PrintHeaderSession(const PrintHeaderSession&) = delete;
    PrintHeaderSession& operator=(const PrintHeaderSession&) = delete;

    // Whether the page setup key existed, so that Restore has something to do.
    bool Replaced() const { return registry_ != nullptr; }
    // Throws RegistryError when the store cannot be used; a second call does nothing.
    void Restore();

private:
    Registry* registry_ = nullptr; // null: nothing to restore
    std::optional<std::string> header_;
    std::optional<std::string> footer_;
};

} // namespace fw::reader
