#pragma once
// The eBooks a server serves, each under its file name. An eBook is read through a file
// opened once (as the viewer does); before each request the file's path is looked at
// (stat: device, inode, size, modification time), and when another file now lies there (a
// recompile renamed over it) or the file changed, it is opened and loaded anew, without a
// restart. Requests already under way finish with the eBook they started with. A file
// that cannot be loaded (gone, damaged) leaves the last good one in service.

#include "content/ContentServer.h"
#include "core/EBookFile.h"
#include "core/ReadOnlyFile.h"

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fw::serve {

// The largest file the server expands or reads whole for one request: each request in
// work may hold one such file. A larger file stored unchanged is sent from the eBook
// file a piece at a time; a larger coded one is refused with an error page.
inline constexpr std::uint64_t kLargestServedFile = std::uint64_t(64) << 20;

// What identifies the file at a path.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path`, or nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// One load of one eBook file: everything a request needs, unchanged while it lives.
struct LoadedBook {
    std::uint64_t generation = 0; // unique for every load in the process
    std::string name;             // the eBook's file name: its place in URLs
    std::shared_ptr<const ReadOnlyFile> file;
    std::shared_ptr<const EBookContents> contents;
    std::string sourceRoot; // of the catalog, no final separator
    std::string homePage;   // the home page below the source folder
    FileIdentity identity;
    std::time_t modified = 0;                       // the file's modification time (Last-Modified)
    std::string idHex;                              // the eBook identifier, 32 hexadecimal digits
    std::string title;                              // the home page's title, or the file name
    int pages = 0;                                  // stored pages (".htm*")
    std::uint64_t largestFile = kLargestServedFile; // see kLargestServedFile
    // The content server of this load (the viewer's road from a path to stored bytes),
    // shared by every thread: it is safe to call at once from any number of them.
    std::unique_ptr<content::ContentServer> server;

    const Catalog& catalog() const { return contents->Catalog; }
};

// Loads the eBook at `path` for serving under `name`. Throws FormatError when the file is
// no eBook or is damaged.
std::shared_ptr<const LoadedBook> LoadBook(const std::string& path, const std::string& name,
                                           std::uint64_t largestFile = kLargestServedFile);

class ServedBook {
public:
    // Loads the eBook (throws as LoadBook); `largestFile` as in LoadedBook.
    ServedBook(std::string path, std::string name, std::uint64_t largestFile = kLargestServedFile);

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }

    // The current load: the one loaded last, after loading the file anew when another
    // file lies at the path or it changed since. `replaced` is called with the load that
    // was replaced (its cached responses can go).
    std::shared_ptr<const LoadedBook>
    Current(const std::function<void(const LoadedBook& old)>& replaced = {});

private:
    std::string path_;
    std::string name_;
    std::uint64_t largestFile_;
    std::mutex lock_; // guards current_ and failed_; held while a new load is made
    std::shared_ptr<const LoadedBook> current_;
    std::optional<FileIdentity> failed_; // a file that could not be loaded: not tried again
};

} // namespace fw::serve
