#include "core/FileId.h"

#include <sys/stat.h>

namespace fw {

std::optional<FileId> IdentifyFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

} // namespace fw
