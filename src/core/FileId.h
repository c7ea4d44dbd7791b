#pragma once
// A file's identity: its device and inode. Two names (links, hard links, another spelling
// of the path) lead to one file exactly when their identities are equal.

#include <cstdint>
#include <optional>
#include <string>

namespace fw {

struct FileId {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    bool operator==(const FileId&) const = default;
};

// The identity of the file at `path` (links followed), or nullopt when there is none.
std::optional<FileId> IdentifyFile(const std::string& path);

} // namespace fw
