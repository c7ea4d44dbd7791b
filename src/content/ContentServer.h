#pragma once
// The content server: answers every request of the "fv32pp:" scheme with the bytes of the
// file it names and their MIME type. In an eBook the file is looked up in the catalog,
// its stored bytes are fetched through the read-ahead cache and expanded; a file the
// eBook does not store may come from beside the eBook when the eBook allows external
// locations, as far as RealPathBesideEBook lets it (nothing hidden, never the settings
// store, nothing beside an eBook in a home folder or in "/"). A file larger than
// kLargestShownFile is refused before it is read. In authoring mode the file is read
// from disk, but only from the folders a compile of the previewed page would store
// (PreviewFolders). While a print or generate form action runs, pages pass through the
// template engine. The eBook is read only through the file opened when the eBook was
// loaded (EBookSource::file), never reopened by its name. A request that fails carries a small page
// of the program's own that names the file and the fault (ErrorPage).
//
// Each window has its own server (its eBook session's), which every browser of the window
// asks. Serve() may be called from any thread at the same time (the browser's and the
// searcher's): the source, the main page and the template variables are replaced as a
// whole under a lock, and each request works on the state it found when it started.

#include "compress/SharedBytes.h"
#include "content/TemplateEngine.h"
#include "core/Catalog.h"
#include "core/ReadOnlyFile.h"
#include "core/TempFiles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class ReadAheadCache;
}

namespace fw::content {

// The largest file the program shows: 256 MiB. Every file served is held whole, and the
// browser engine keeps several times a page's size while it lays the page out (its text
// as UTF-16, the document, the layout); the text of a larger script or XMLHttpRequest
// answer passes what its JavaScript engine can hold in one string (2^29 - 24 characters)
// anyway. A larger file is refused with the error page, before any of it is read.
inline constexpr uint64_t kLargestShownFile = uint64_t(256) << 20;

enum class ServeStatus {
    Ok,
    InvalidUrl, // no such file (INET_E_INVALID_URL): the request fails, nothing is shown
    Failed,     // the file is there but could not be produced (E_FAIL)
};

struct ServeResult {
    ServeStatus status = ServeStatus::InvalidUrl;
    // The whole content. An expanded file is the buffer the expanded-file cache keeps:
    // hand it on (e.g. to the browser) without copying; it never changes.
    compress::SharedBytes data;
    std::string mimeType;  // empty when the type is not known: no type is reported
    std::string fileName;  // the path of the file served (catalog name or disk path)
    bool fromDisk = false; // read from disk: authoring mode, or beside the eBook
    // Set when the request reached its file through a root-relative or folder link: the
    // file's own URL. The browser should be sent there, so that the page's relative links
    // resolve against its real folder.
    std::string redirectUrl;
    std::string error; // why the request failed, naming the file
    // A failed request: the page to show in the file's place (UTF-8 HTML naming the file
    // below the source folder and the fault), and its title. The request still fails.
    compress::SharedBytes errorPage;
    std::string errorTitle;
};

// The MIME type of a file name, or empty. The shell fills it from the desktop's MIME
// database.
using MimeTypeLookup = std::function<std::string(const std::string& fileName)>;

// What an eBook serves from.
struct EBookSource {
    std::shared_ptr<const ReadOnlyFile> file; // the eBook file, opened when it was loaded
    std::shared_ptr<const Catalog> catalog;   // its catalog
    std::string sourceRoot;                   // compile-time source folder, no final separator
    std::string ebookFolder;                  // folder of the eBook file (external locations)
    bool allowExternal = false;               // AllowExternal of the options record
    // The read-ahead cache of the session; none: every fetch reads the file.
    ReadAheadCache* cache = nullptr;
    // Memory for expanded files kept for the next request of the same file (0: none).
    size_t expandedCacheBytes = 16 << 20;
    // The largest file served (each is held whole): a larger one is refused with the error
    // page before any of it is read or expanded.
    uint64_t largestFile = kLargestShownFile;
};

// What a previewed page may read from disk in authoring mode: the files a compile of the
// page would store, and the program's own help pages. A file is served when its real path
// (symbolic links resolved) lies inside the current document's folder, inside one of the
// page's extra folders, or inside a shared folder, and no folder or file below that folder
// is hidden (a name starting with "."; the compile leaves those out). The real path is
// read. Without a current document only the shared folders count.
struct PreviewFolders {
    // The page whose extra folders `extra` are: they count only while it is the current
    // document (as ContentServer::SetCurrentDocument was given it), so a page opened next
    // never reads the folders of the one before.
    std::string page;
    std::vector<std::string> extra;
    // Folders every previewed page may read (the authoring help pages).
    std::vector<std::string> shared;
};

// Counters of the expanded-file cache, for the status line and the benchmark.
struct ServeStatistics {
    size_t expandedHits = 0;   // requests answered without expanding
    size_t expandedMisses = 0; // requests that expanded their file
    size_t expandedBytes = 0;  // bytes held
};

class ContentServer {
public:
    ContentServer();
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Authoring mode (the start state): files come from disk, from the current document's
    // folder and the preview folders.
    void ServeFromDisk();
    void SetPreviewFolders(PreviewFolders folders);
    // Presentation mode: files come from the eBook. Throws std::invalid_argument without a
    // file or a catalog.
    void ServeEBook(EBookSource source);
    bool PresentationMode() const;

    // The main page (CurrentDocument): root-relative and folder links resolve against it.
    void SetCurrentDocument(std::string path);
    std::string CurrentDocument() const;

    void SetMimeTypeLookup(MimeTypeLookup lookup);

    // The form action's variables (TemplateVariables) while it produces its page;
    // std::nullopt when it is done.
    void SetTemplateVariables(std::optional<TemplateVariableList> variables);

    // Answers one request. `url` is the internal URL as the browser engine gives it
    // (percent escapes allowed; query and fragment are ignored).
    ServeResult Serve(std::string_view url) const;

    // The bytes of the file a path names, as the browser would get them but without the
    // template pass: the stored file expanded, or the file on disk. No bytes when there is
    // no such file. For extraction to the temporary folder and the searcher.
    std::vector<uint8_t> ReadFileBytes(std::string_view path) const;
    FileBytesReader Reader() const;

    ServeStatistics Statistics() const;

    // What one request works with (opaque; replaced as a whole).
    struct State;

private:
    std::shared_ptr<const State> Snapshot() const;
    void Update(const std::function<void(State&)>& change);

    mutable std::mutex lock_;
    std::shared_ptr<const State> state_;
};

} // namespace fw::content
