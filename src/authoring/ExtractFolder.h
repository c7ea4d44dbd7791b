#pragma once
// Writing the stored files of an eBook into a folder, and never outside it: a catalog name
// becomes a path below the folder (relative to the eBook's source folder when it lies in
// it), an unusable name (holding a control byte, see core/StoredName) or a name with a
// ".." step is refused, and no link met on the way is followed, so neither the catalog's
// names nor links already in the folder can lead a file elsewhere.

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
// steps are dropped. Throws std::runtime_error when the name is unusable, a step is "..",
// or nothing is left.
std::vector<std::string> ExtractionSteps(std::string_view name, std::string_view sourceRoot);

class TExtractFolder {
public:
    // Opens the folder, creating it (and the folders above it) when missing.
    explicit TExtractFolder(const std::string& folder);
    ~TExtractFolder();
    TExtractFolder(const TExtractFolder&) = delete;
    TExtractFolder& operator=(const TExtractFolder&) = delete;

    // Creates the folders of `steps` and writes the file at the last step, replacing a
    // file there. Throws std::runtime_error when a step is a link or no folder, when an
    // earlier file of this extraction took the same path (compared without regard to case,
    // as the catalog compares names), or the file cannot be written.
    void Write(const std::vector<std::string>& steps, std::span<const uint8_t> bytes);

private:
    std::string folder_;
    int fd_ = -1;
    std::set<std::string> taken_; // the paths written to, case folded
};

} // namespace fw::authoring
