#include "content/ContentServer.h"

#include "compress/Error.h"
#include "compress/ItemCoder.h"
#include "content/ContentUrl.h"
#include "content/ErrorPage.h"
#include "content/ExpandedCache.h"
#include "content/StoredFiles.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"
#include "core/FilesBeside.h"
#include "core/FolderContainment.h"
#include "core/PathOps.h"
#include "core/ReadAheadCache.h"
#include "core/SettingsStoreFiles.h"
#include "core/WholeFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fw::content {

struct ContentServer::State {
    bool presentation = false;
    EBookSource ebook;
    std::shared_ptr<ExpandedCache> expanded; // of this eBook; none in authoring mode
    std::string sourceRoot;                  // normalised, no final "/"
    std::string currentDocument;
    PreviewFolders preview; // its page normalised as currentDocument is
    MimeTypeLookup mime;
    std::shared_ptr<const TemplateVariableList> variables;
};

namespace {

enum class Where {
    Nowhere,
    Catalog,
    Disk,
    Refused, // on disk, but outside what a previewed page may read
};

struct Located {
    Where where = Where::Nowhere;
    std::string servedPath; // the path the file was found under (for the redirect)
    std::string fileName;   // catalog name or disk path
    const StoredFileEntry* def = nullptr;
    size_t index = 0; // catalog index
};

bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The real path of `path` when it is a regular file whose real path lies inside the real
// folder of `folder` with no hidden name on the way down.
std::optional<std::string> FileInsideFolder(const std::string& folder, const std::string& path) {
    namespace fs = std::filesystem;
    std::optional<std::string> real = RealPathInside(folder, path);
    if (!real || !IsFile(*real)) return std::nullopt;
    std::error_code ec;
    const fs::path root = fs::canonical(fs::path(folder), ec);
    if (ec) return std::nullopt;
    for (const fs::path& part : fs::path(*real).lexically_relative(root))
        if (part.string().starts_with('.')) return std::nullopt;
    // The settings store may lie in a page's folder (FOLIOWEAVER_REGISTRY); no page reads it.
    if (const std::optional<FileId> id = IdentifyFile(*real); id && IsSettingsStoreFile(*id))
        return std::nullopt;
    return real;
}

// Authoring mode: the real path of a file the previewed page may read (PreviewFolders).
std::optional<std::string> PreviewFile(const ContentServer::State& st, const std::string& path) {
    std::vector<std::string> folders = st.preview.shared;
    const std::string_view pageFolder = FolderPart(st.currentDocument);
    if (!pageFolder.empty()) folders.emplace_back(pageFolder);
    if (!st.currentDocument.empty() && st.preview.page == st.currentDocument)
        folders.insert(folders.end(), st.preview.extra.begin(), st.preview.extra.end());
    for (const std::string& folder : folders)
        if (std::optional<std::string> real = FileInsideFolder(folder, path)) return real;
    return std::nullopt;
}

Located Locate(const ContentServer::State& st, const std::string& requested) {
    Located found;
    const std::vector<std::string> candidates =
        RequestCandidates(requested, st.currentDocument, st.presentation);
    if (!st.presentation) {
        for (const std::string& c : candidates)
            if (std::optional<std::string> real = PreviewFile(st, c))
                return {Where::Disk, c, *real, nullptr, 0};
        for (const std::string& c : candidates)
            if (IsFile(c)) return {Where::Refused, c, c, nullptr, 0};
        return found;
    }
    const Catalog& catalog = *st.ebook.catalog;
    for (const std::string& c : candidates) {
        if (std::optional<size_t> index = catalog.IndexOf(c))
            return {Where::Catalog, c, catalog[*index].Name, &catalog[*index].Def, *index};
    }
    // A file the eBook does not store may lie beside the eBook, at its path below the
    // source folder. Paths outside the source folder have no such place, and only what
    // the rules of files beside an eBook allow is served (RealPathBesideEBook: inside the
    // folder's real path, nothing hidden, never the settings store, nothing from "/" or a
    // home folder); the real path is read.
    if (st.ebook.allowExternal && !st.sourceRoot.empty()) {
        const std::string root = st.sourceRoot + "/";
        for (const std::string& c : candidates) {
            if (!StartsWithIgnoreCase(c, root) || c.size() == root.size()) continue;
            std::optional<std::string> beside =
                RealPathBesideEBook(st.ebook.ebookFolder, NormalisePath(c.substr(root.size())));
            if (beside && IsFile(*beside)) return {Where::Disk, c, *beside, nullptr, 0};
        }
    }
    return found;
}

// The file's content: expanded unless stored unchanged; `pass` tells whether the
// template pass applies (not to files stored unchanged). An expanded file is shared with
// the expanded-file cache, not copied.
[[noreturn]] void TooLargeToShow(const std::string& fileName, uint64_t size, uint64_t largest) {
    throw StoredFileError(fileName + ": " + std::to_string(size) + " bytes, more than the " +
                              std::to_string(largest) + " the program shows",
                          "This file is " + std::to_string(size) +
                              " bytes long, more than the program shows (" +
                              std::to_string(largest) + " bytes).");
}

compress::SharedBytes Produce(const ContentServer::State& st, const Located& loc, bool& pass) {
    if (loc.where == Where::Disk) {
        pass = true;
        const uint64_t largest = st.ebook.largestFile;
        std::vector<uint8_t> bytes = ReadWholeFile(loc.fileName, largest + 1);
        if (bytes.size() > largest) {
            std::error_code ec;
            const uintmax_t size = std::filesystem::file_size(loc.fileName, ec);
            TooLargeToShow(loc.fileName, ec ? bytes.size() : size, largest);
        }
        return compress::SharedBytes(std::move(bytes));
    }
    pass = !loc.def->Uncompressed;
    if (st.expanded) {
        if (std::optional<ExpandedCache::Bytes> kept = st.expanded->Find(loc.index)) return *kept;
    }
    // What the file would take is known before any of it is read or expanded.
    if (const uint64_t size = StoredFileSize(*st.ebook.file, *loc.def, loc.fileName);
        size > st.ebook.largestFile)
        TooLargeToShow(loc.fileName, size, st.ebook.largestFile);
    compress::ItemCoder compressor; // one per request
    if (loc.def->Uncompressed)
        return ReadStoredFile(*st.ebook.file, *loc.def, loc.fileName, compressor, st.ebook.cache);
    compress::SharedBytes expanded =
        ReadStoredFile(*st.ebook.file, *loc.def, loc.fileName, compressor, st.ebook.cache);
    if (st.expanded) st.expanded->Put(loc.index, expanded);
    return expanded;
}

} // namespace

ContentServer::ContentServer() : state_(std::make_shared<State>()) {}
ContentServer::~ContentServer() = default;

std::shared_ptr<const ContentServer::State> ContentServer::Snapshot() const {
    std::lock_guard<std::mutex> guard(lock_);
    return state_;
}

void ContentServer::Update(const std::function<void(State&)>& change) {
    std::lock_guard<std::mutex> guard(lock_);
    auto next = std::make_shared<State>(*state_);
    change(*next);
    state_ = std::move(next);
}

void ContentServer::ServeFromDisk() {
    Update([](State& st) {
        st.presentation = false;
        st.ebook = {};
        st.expanded.reset();
        st.sourceRoot.clear();
    });
}

void ContentServer::SetPreviewFolders(PreviewFolders folders) {
    folders.page = NormalisePath(folders.page);
    Update([&](State& st) { st.preview = std::move(folders); });
}

void ContentServer::ServeEBook(EBookSource source) {
    if (!source.file) throw std::invalid_argument("ServeEBook: no eBook file");
    if (!source.catalog) throw std::invalid_argument("ServeEBook: no catalog");
    Update([&](State& st) {
        st.presentation = true;
        st.sourceRoot = StripTrailingSeparator(NormalisePath(source.sourceRoot));
        st.expanded.reset();
        if (source.expandedCacheBytes > 0)
            st.expanded = std::make_shared<ExpandedCache>(source.expandedCacheBytes,
                                                          source.expandedCacheBytes / 4);
        st.ebook = std::move(source);
    });
}

bool ContentServer::PresentationMode() const {
    return Snapshot()->presentation;
}

void ContentServer::SetCurrentDocument(std::string path) {
    std::string normalised = NormalisePath(path);
    Update([&](State& st) { st.currentDocument = std::move(normalised); });
}

std::string ContentServer::CurrentDocument() const {
    return Snapshot()->currentDocument;
}

void ContentServer::SetMimeTypeLookup(MimeTypeLookup lookup) {
    Update([&](State& st) { st.mime = std::move(lookup); });
}

void ContentServer::SetTemplateVariables(std::optional<TemplateVariableList> variables) {
    std::shared_ptr<const TemplateVariableList> list;
    if (variables) list = std::make_shared<const TemplateVariableList>(std::move(*variables));
    Update([&](State& st) { st.variables = std::move(list); });
}

namespace {

// The reader's page in place of a file that failed.
void SetErrorPage(const ContentServer::State& st, ServeResult& result, std::string_view path,
                  std::string_view fault, bool wholePath = false) {
    const std::string shown =
        wholePath ? std::string(path)
                  : ShownName(path, st.presentation ? st.sourceRoot : std::string());
    result.errorTitle = ErrorPageTitle(shown);
    result.errorPage = compress::SharedBytes([&] {
        const std::string html = ErrorPageHtml(shown, fault);
        return std::vector<uint8_t>(html.begin(), html.end());
    }());
}

} // namespace

ServeResult ContentServer::Serve(std::string_view url) const {
    const std::shared_ptr<const State> st = Snapshot();
    ServeResult result;
    const std::string path = RequestPath(url);
    Located loc;
    if (!path.empty()) loc = Locate(*st, path);
    if (loc.where == Where::Nowhere) {
        result.status = ServeStatus::InvalidUrl;
        result.error = "No such file: " + (path.empty() ? std::string(url) : path);
        // A link out of the eBook's folder is named as it stands: its file name alone
        // would name another file, perhaps one the eBook holds.
        if (st->presentation && !path.empty() && !st->sourceRoot.empty() &&
            !LiesBelow(path, st->sourceRoot))
            SetErrorPage(*st, result, path, kOutsideEBookFault, true);
        else
            SetErrorPage(*st, result, path.empty() ? std::string(url) : path,
                         st->presentation ? "This eBook holds no such file."
                                          : "There is no such file.");
        return result;
    }
    if (loc.where == Where::Refused) {
        result.status = ServeStatus::InvalidUrl;
        result.error = "Outside the page's folders: " + path;
        SetErrorPage(*st, result, path,
                     "This file lies outside the folder of the page being compiled and its "
                     "extra folders (or is hidden): the eBook will not hold it, so the "
                     "preview does not show it.");
        return result;
    }
    result.fileName = loc.fileName;
    result.fromDisk = loc.where == Where::Disk;
    // The page reached through a root-relative or folder link is sent to its own URL with
    // the query and fragment it was asked with: its script reads them there.
    if (loc.servedPath != path)
        result.redirectUrl = MakeContentUrl(EscapeUrlPath(loc.servedPath)) +
                             std::string(url.substr(LinkPathLength(url)));
    if (st->mime) result.mimeType = st->mime(loc.fileName);
    std::string fault;
    try {
        bool pass = false;
        result.data = Produce(*st, loc, pass);
        // The pass changes a copy: the bytes produced may be the cache's.
        if (pass && st->variables) {
            std::vector<uint8_t> bytes = result.data.ToVector();
            RunTemplatePass(bytes, loc.fileName, st->variables.get());
            result.data = compress::SharedBytes(std::move(bytes));
        }
        result.status = ServeStatus::Ok;
        return result;
    } catch (const StoredFileError& e) {
        result.error = loc.fileName + ": " + e.what();
        fault = e.fault();
    } catch (const compress::Error& e) {
        result.error = loc.fileName + ": " + e.what();
        fault = std::string("Its stored bytes are damaged: ") + e.what();
    } catch (const std::exception& e) {
        result.error = loc.fileName + ": " + e.what();
        fault = e.what();
    }
    result.status = ServeStatus::Failed;
    result.data.clear();
    result.redirectUrl.clear();
    SetErrorPage(*st, result, loc.servedPath, fault);
    return result;
}

std::vector<uint8_t> ContentServer::ReadFileBytes(std::string_view path) const {
    const std::shared_ptr<const State> st = Snapshot();
    const std::string normalised = NormalisePath(path);
    if (normalised.empty()) return {};
    if (!st->presentation) {
        std::optional<std::string> real = PreviewFile(*st, normalised);
        return real ? ReadWholeFile(*real) : std::vector<uint8_t>{};
    }
    std::optional<size_t> index = st->ebook.catalog->IndexOf(normalised);
    if (!index) return {};
    Located loc{Where::Catalog, normalised, (*st->ebook.catalog)[*index].Name,
                &(*st->ebook.catalog)[*index].Def, *index};
    bool pass = false;
    return Produce(*st, loc, pass).ToVector();
}

FileBytesReader ContentServer::Reader() const {
    return [this](std::string_view path) { return ReadFileBytes(path); };
}

ServeStatistics ContentServer::Statistics() const {
    const std::shared_ptr<const State> st = Snapshot();
    ServeStatistics stats;
    if (st->expanded) {
        stats.expandedHits = st->expanded->Hits();
        stats.expandedMisses = st->expanded->Misses();
        stats.expandedBytes = st->expanded->BytesHeld();
    }
    return stats;
}

} // namespace fw::content
