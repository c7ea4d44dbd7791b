#pragma once
// Stored files that the browser does not show itself (documents, archives ...) are copied
// to the temporary folder and opened with the desktop's program for their type.

#include "core/TempFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// True if a catalog entry has this folded (lower-case) name.
using CatalogNameTest = std::function<bool(std::string_view foldedName)>;

// True when `link` (a normalised internal URL) names a stored file whose type is not one
// the browser shows: the classic set (.htm, .html, .shtml, .gif, .jpg, .jpeg, .png, .txt,
// no extension, .rm, .ram, .ra, .tif, .tiff) and what the engine renders besides
// (pictures such as .svg, .webp, .bmp, .ico; .xml and .xhtml; .css, .js, .json shown as
// text; open audio and video such as .webm, .ogg, .wav). The link's query and fragment
// are no part of the name ("a.pdf?page=2#x" names a.pdf). Always false in authoring mode,
// for outside URLs and for files beside the eBook (">" links).
bool NeedsExternalOpen(std::string_view link, bool presentationMode,
                       const CatalogNameTest& isCatalogName);

// The file `relative` (the path of a ">" link after the marker) in the eBook's folder, as
// its real path; empty when the path leads outside that folder (by ".." steps or through a
// symbolic link) or to what an eBook may not reach there (RealPathBesideEBook: a hidden
// file, the settings store, anything beside an eBook in a home folder or in "/").
std::string PathBesideEBook(std::string_view eBookFolder, std::string_view relative);

// What the desktop should open for a link, and how.
struct ExternalTarget {
    std::string file;          // absolute path of the file to open
    std::string parameters;    // command-line parameters written after the path in the link
    std::string workingFolder; // the file's folder
};

// The work of opening a link outside the browser, short of starting the program: the path
// and parameters of the link (its query and fragment dropped), the file extracted to the temporary
// folder (with the ".cnt" companion of a ".hlp" file), or, for a ">" link, the file beside the
// eBook. A ">" path that leads outside `eBookFolder` is refused. Nothing when no file was obtained.
std::optional<ExternalTarget> PlanExternalOpen(std::string_view link,
                                               const CatalogNameTest& isCatalogName,
                                               std::string_view eBookFolder,
                                               const FileBytesReader& read,
                                               TempCopies& list = TempFiles());

} // namespace fw
