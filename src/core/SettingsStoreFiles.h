#pragma once
// The settings store's files: the database the program uses (Registry::DefaultFile(), the
// file FOLIOWEAVER_REGISTRY names when it is set) and the files SQLite keeps beside it
// while it works (the same name followed by "-wal", "-shm" or "-journal"). They hold the
// reader's settings, and every command reads them: no page may read them (files beside an
// eBook, the authoring preview) and no output may replace them (OutputFile).
//
// They are recognised by identity (device and inode), whatever name or link leads to
// them, and by place (their folder's identity and their name), so that a companion not
// made yet is recognised too.

#include "core/FileId.h"

#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The store's path and its companions', and, when a link leads to the store, the same at
// its real place (where SQLite keeps the companions).
std::vector<std::string> SettingsStoreFiles();

// Whether the file `id` is one of them now.
bool IsSettingsStoreFile(const FileId& id);

// Whether the entry `name` of the folder whose identity is `folder` is one of them, or is
// the place of one not made yet.
bool IsSettingsStorePlace(const FileId& folder, std::string_view name);

} // namespace fw
