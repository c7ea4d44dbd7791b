#pragma once
// The walk over the source: the folder of the page being compiled and each extra folder,
// with all their subfolders. Files are listed in the order the file system gives them; a
// subfolder is walked where it is met, before the rest of its folder.
//
// Left out: entries whose names begin with "." (hidden files and folders), devices,
// sockets and FIFOs, and an earlier eBook at the output path (a compile into the source
// folder replaces the eBook it made before). Any other file at the output path is a
// source file like the others, which the output may then not replace. Symbolic links are followed;
// a folder reached a second time (a link back into the walk, a folder listed twice or lying inside
// another listed folder) is not walked again, so no loop is endless. A file reached a second
// time (a symbolic link to a file of the walk, a hard link) is stored once, under one name:
// the name that is not a symbolic link itself when there is one, else the first met; each
// other name the catalog can hold becomes an alias (an entry naming the same stored bytes,
// right after the file's own) and is noted (Skipped), as is a name it cannot hold. A
// search reads such a file once and lists it under its first name.
//
// The walk collects every file first and checks the names before anything is written:
// two files (or aliases) whose catalog names (the lower-cased full paths) are equal, full paths
// longer than 255 bytes, and paths holding control bytes (which no reader could use) stop the
// compile with an error naming them (control bytes shown escaped).

#include "authoring/CompileProgress.h"
#include "core/OutputFile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fw::authoring {

struct SourceFile {
    std::string Path; // folder + "/" + the name as listed
    std::string Name; // the catalog name: Path folded to lower case
    uint64_t Size = 0;
    FileId Id; // device and inode
    // Other full paths of the same file (symbolic or hard links met in the walk), stored
    // as catalog entries naming the same bytes.
    std::vector<std::string> Aliases;
};

class SourceWalk {
public:
    // `outputPath`: the eBook being written; an earlier eBook there is not stored.
    // `progress` may be empty; it hears of each file found (stage Preparing) and may
    // cancel.
    SourceWalk(std::string outputPath, CompileProgressFn progress);

    // The counting pass over one folder and its subfolders (called for the source folder,
    // then for each extra folder in list order). Throws CompileCancelled when cancelled
    // and FileError when a folder cannot be listed.
    void CountFolder(const std::string& folder);

    // Throws CompileError naming every case clash, every path longer than 255 bytes and
    // every name that the catalog cannot hold or no reader could use.
    void CheckNames() const;

    const std::vector<SourceFile>& Files() const { return files_; }
    // Links that lead nowhere, and other names of a file stored once, skipped with a note.
    const std::vector<std::string>& Skipped() const { return skipped_; }

private:
    void Walk(const std::string& folder);
    // Whether the catalog can hold `path` as a name (length, bytes a reader can use).
    static bool IsStorableAlias(const std::string& path);
    void Report(const std::string& current);

    std::optional<FileId> earlierEBook_; // the eBook at the output path, if there is one
    CompileProgressFn progress_;
    std::set<std::pair<uint64_t, uint64_t>> visited_; // device and inode of walked folders
    std::vector<SourceFile> files_;
    // Device and inode of each file listed: its place in files_, and whether it was listed
    // under the name of a symbolic link.
    std::map<std::pair<uint64_t, uint64_t>, std::pair<size_t, bool>> listed_;
    std::vector<std::string> tooLong_; // folders and files whose paths pass 255 bytes
    std::vector<std::string> skipped_;
};

// The longest full path (in bytes) a catalog name may have.
inline constexpr size_t kMaxPathBytes = 255;

} // namespace fw::authoring
