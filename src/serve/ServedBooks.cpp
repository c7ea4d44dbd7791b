#include "serve/ServedBooks.h"

#include "core/CaseFold.h"
#include "core/Entities.h"
#include "core/PathOps.h"

#include <sys/stat.h>

namespace fw::serve {

namespace {

std::atomic<std::uint64_t> nextGeneration{1};

std::string Hex(const EBookIdBytes& id) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : id) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

} // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

std::shared_ptr<const LoadedBook> LoadBook(const std::string& path, const std::string& name,
                                           std::uint64_t largestFile) {
    // The identity is taken before the file is opened: should another file be renamed
    // over it in between, the next request sees a new identity and loads again.
    const std::optional<FileIdentity> identity = IdentityOf(path);
    auto book = std::make_shared<LoadedBook>();
    book->file = ReadOnlyFile::Open(path);
    auto contents = std::make_shared<EBookContents>(LoadEBook(book->file));
    book->generation = nextGeneration++;
    book->name = name;
    book->identity = identity.value_or(FileIdentity{});
    book->modified = static_cast<std::time_t>(book->identity.modifiedNs / 1000000000);
    book->idHex = Hex(contents->EBookId);
    book->sourceRoot = StripTrailingSeparator(NormalisePath(contents->Tail.SourceRoot));
    book->homePage = NormalisePath(contents->Tail.HomePage);
    for (const CatalogEntry& entry : contents->Catalog)
        if (IsPage(entry.Name)) ++book->pages;
    if (const StoredFileEntry* home =
            contents->Catalog.Find(book->sourceRoot + "/" + book->homePage))
        book->title = DisplayText(home->Title);
    for (char& c : book->title)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (book->title.find_first_not_of(' ') == std::string::npos) book->title = name;
    book->contents = contents;

    content::EBookSource source;
    source.file = book->file;
    source.catalog = std::shared_ptr<const Catalog>(contents, &contents->Catalog);
    source.sourceRoot = contents->Tail.SourceRoot;
    // Nothing beside the eBook, whatever its options say.
    source.allowExternal = false;
    // No read-ahead slots: every thread reads the stored bytes it needs with pread, and
    // the server keeps the files it answered with (ResponseCache).
    source.cache = nullptr;
    source.expandedCacheBytes = 0;
    book->largestFile = largestFile;
    source.largestFile = largestFile;
    book->server = std::make_unique<content::ContentServer>();
    book->server->ServeEBook(std::move(source));
    book->server->SetCurrentDocument(book->sourceRoot + "/" + book->homePage);
    return book;
}

ServedBook::ServedBook(std::string path, std::string name, std::uint64_t largestFile)
    : path_(std::move(path)), name_(std::move(name)), largestFile_(largestFile),
      current_(LoadBook(path_, name_, largestFile_)) {}

std::shared_ptr<const LoadedBook>
ServedBook::Current(const std::function<void(const LoadedBook& old)>& replaced) {
    const std::optional<FileIdentity> now = IdentityOf(path_);
    std::lock_guard guard(lock_);
    if (!now || *now == current_->identity || (failed_ && *failed_ == *now)) return current_;
    std::shared_ptr<const LoadedBook> old = current_;
    try {
        current_ = LoadBook(path_, name_, largestFile_);
        failed_.reset();
    } catch (const std::exception&) {
        failed_ = now;
        return current_;
    }
    if (replaced) replaced(*old);
    return current_;
}

} // namespace fw::serve
