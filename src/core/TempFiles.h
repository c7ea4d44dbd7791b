#pragma once
// Temporary files for outside programs and feedback data.
//
// Everything goes into one private folder of the process: created on first use below
// $TMPDIR (or /tmp) with a random name and mode 0700, and removed with all it holds when
// the process exits normally or is ended by SIGTERM, SIGINT or SIGHUP. So no name is ever
// predictable in a shared folder, and no copy outlives the viewer.

#include "core/Error.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The private temporary folder (no trailing "/"). Throws FileError when it cannot
// be created.
const std::string& TempFolder();

// The temporary folder followed by "/" and up to eight decimal digits of a random number
// below 2147483647; no extension. Never a name this process handed out before, nor one
// that exists.
std::string TempFileName();

// The list of temporary copies of stored files; DeleteAll removes them from disk.
class TempCopies {
public:
    void Add(const std::string& path); // a path already listed is not listed twice
    std::vector<std::string> Paths() const;
    // Deletes every listed file, last added first; failures are ignored. The list is empty
    // afterwards.
    void DeleteAll();

private:
    mutable std::mutex lock_;
    std::vector<std::string> paths_;
};

// The process-wide list (the program's TempFiles).
TempCopies& TempFiles();

// TempFiles().DeleteAll().
void DeleteTempFiles();

// Reads the bytes of the file named by a path: in an eBook the stored file (looked up in
// the catalog and expanded), in authoring mode the file on disk. Returns no bytes for a
// file that is not there.
using FileBytesReader = std::function<std::vector<std::uint8_t>(std::string_view path)>;

// The name a temporary copy of the stored file `path` gets: the file name alone (nothing
// of the stored folder path, "/" and "\" alike), every control character (C0, DEL, C1,
// and the marks that reverse the direction of text) and every byte that is not part of
// valid UTF-8 replaced by "_", cut to 255 bytes with its extension kept so
// that the desktop still picks the program for the type. Empty when nothing usable is
// left ("", "." or "..").
std::string SafeTempName(std::string_view path);

// Writes `bytes` into the temporary folder under SafeTempName(path) (replacing a file of
// that name), adds it to `list` and returns the written path. Empty bytes, or a path
// without a usable file name, write nothing and return an empty string. A write that fails
// throws FileError naming the file.
std::string ExtractToTemp(std::string_view path, std::span<const std::uint8_t> bytes,
                          TempCopies& list = TempFiles());
std::string ExtractToTemp(std::string_view path, const FileBytesReader& read,
                          TempCopies& list = TempFiles());

} // namespace fw
