#pragma once
// Writing the stored files of an eBook into a folder, and never outside it: a catalog name
// becomes a path below the folder (relative to the eBook's source folder when it lies in
// it), an unusable name (holding a control byte, see core/StoredName) or a name with a
// ".." step is refused, and no link met on the way is followed, so neither the catalog's
// names nor links already in the folder can lead a file elsewhere. Each file is written
// through a OutputFile (core/OutputFile): to a temporary file beside it, renamed over
// the path only when complete; what already sits at the path is never opened.

#include "core/OutputFile.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw::authoring {

// The path below the extraction folder for a catalog name: "/" and "\" separate steps;
// a name below `sourceRoot` (compared without regard to case) loses that prefix; any other
// name keeps its whole path without the leading separator or drive ("c:"). Empty and "."
// steps are dropped. Throws ExtractError when the name is unusable, a step is "..",
// or nothing is left.
std::vector<std::string> ExtractionSteps(std::string_view name, std::string_view sourceRoot);

class ExtractionFolder {
public:
    // Opens the folder, creating it (and the folders above it) when missing. `inputs`: the
    // files being read (the eBook), which no extracted file may replace.
    explicit ExtractionFolder(const std::string& folder, std::vector<FileId> inputs = {});
    ~ExtractionFolder();
    ExtractionFolder(const ExtractionFolder&) = delete;
    ExtractionFolder& operator=(const ExtractionFolder&) = delete;

    // Creates the folders of `steps` and returns the writer of the file at the last step;
    // the bytes may be written in pieces, and Commit() puts the file in place (replacing a
    // regular file there). Throws ExtractError when a step is a link or no folder,
    // when something other than a regular file sits at the path, when the path is one of
    // the inputs, or when an earlier file of this extraction took the same path (compared
    // without regard to case, as the catalog compares names).
    OutputFile Create(const std::vector<std::string>& steps);

private:
    std::string folder_;
    std::vector<FileId> inputs_;
    int fd_ = -1;
    std::set<std::string> taken_; // the paths given out, case folded
};

} // namespace fw::authoring
