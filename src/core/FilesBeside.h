#pragma once
// Files beside an eBook: the files of the eBook's folder that its pages may read (when the
// eBook allows external locations), that its ">" links open with their program, and that
// its program links start. They are there for the author's media and programs, and for
// nothing else of the reader's:
//  - only below the folder's real path (symbolic links resolved, see RealPathInside);
//  - no hidden file or folder: no step of the path below the folder, as written or where
//    its links really lead, begins with "." (".ssh/id_rsa", ".config/...");
//  - never the settings store or a file SQLite keeps beside it (SettingsStoreFiles), by
//    whatever name or link;
//  - nothing at all when the folder is "/" or a user's home folder (any user's of the
//    password database, and $HOME; compared by device and inode): an eBook saved there
//    would lend out the whole disk or the reader's whole home.

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// Whether an eBook in `folder` may lend any file beside it: false for "/", a home folder,
// and a folder that cannot be found.
bool FolderLendsFiles(std::string_view folder);

// Whether a path below a folder ("/" or "\" between its steps) has a hidden step: one that
// begins with "." and is neither "." nor "..".
bool HasHiddenStep(std::string_view relative);

// The real path of `relative` (a path below `folder`, "/" or "\" between its steps) when
// the rules above let it be reached; nothing otherwise. As with RealPathInside, a missing
// tail is kept as written: the caller checks what it needs (a regular file to serve, a
// program to start).
std::optional<std::string> RealPathBesideEBook(std::string_view folder, std::string_view relative);

} // namespace fw
