#include "search/EBookPages.h"

#include "compress/Stream.h"
#include "core/FormatError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fw::search {

namespace {

// Thrown by PieceStream to end an expansion that is no longer wanted.
struct StopExpanding {};

// The destination of an expansion in pieces: the bytes so far in one buffer, shown to the
// caller after every piece the coder writes.
class PieceStream final : public compress::Stream {
public:
    explicit PieceStream(const EBookPages::MoreFn& more) : more_(more) {}

    std::size_t Read(std::uint8_t*, std::size_t) override { return 0; }
    void Write(const std::uint8_t* src, std::size_t n) override {
        if (stopped_) throw StopExpanding();
        Reserve(n);
        std::memcpy(buffer_.get() + size_, src, n);
        size_ += n;
        if (!more_({buffer_.get(), size_})) {
            stopped_ = true;
            throw StopExpanding();
        }
    }
    std::uint64_t Position() const override { return size_; }
    void Seek(std::uint64_t position) override {
        if (position != size_) throw std::logic_error("an expansion in pieces only appends");
    }
    std::uint64_t Size() const override { return size_; }
    void Reserve(std::uint64_t n) override {
        if (size_ + n <= capacity_) return;
        const std::size_t capacity = std::max<std::size_t>(size_ + n, capacity_ * 2);
        std::shared_ptr<std::uint8_t[]> bigger =
            std::make_shared_for_overwrite<std::uint8_t[]>(capacity);
        if (size_) std::memcpy(bigger.get(), buffer_.get(), size_);
        buffer_ = std::move(bigger);
        capacity_ = capacity;
    }

    compress::SharedBytes Bytes() const {
        return compress::SharedBytes(std::shared_ptr<const std::uint8_t[]>(buffer_), size_);
    }

private:
    const EBookPages::MoreFn& more_;
    std::shared_ptr<std::uint8_t[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool stopped_ = false;
};

} // namespace

EBookPages::EBookPages(int fd, std::string name) : EBookPages(fd, std::move(name), false) {}

EBookPages::EBookPages(int fd, std::string name, bool owned)
    : fd_(fd), owned_(owned), name_(std::move(name)) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        if (owned_) ::close(fd_);
        throw FormatError(name_ + ": cannot read the file's size: " + std::strerror(error));
    }
    if (!S_ISREG(st.st_mode)) {
        if (owned_) ::close(fd_);
        throw FormatError(name_ + ": not a regular file");
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

EBookPages EBookPages::Open(const std::string& path) {
    // Without waiting: a FIFO opened for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FormatError(path + ": cannot open: " + std::strerror(errno));
    return EBookPages(fd, path, true);
}

EBookPages::EBookPages(EBookPages&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), name_(std::move(other.name_)), size_(other.size_) {
    other.fd_ = -1;
    other.owned_ = false;
}

EBookPages::~EBookPages() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

void EBookPages::Fail(const CatalogEntry& entry, const std::string& message) const {
    throw FormatError(name_ + ": stored file " + entry.Name + ": " + message);
}

compress::SharedBytes EBookPages::ReadStored(const CatalogEntry& entry) const {
    const StoredFileEntry& def = entry.Def;
    if (def.FileOffset < 0 || def.StoredSize < 0 ||
        std::uint64_t(def.FileOffset) + std::uint64_t(def.StoredSize) > size_) {
        Fail(entry, std::to_string(def.StoredSize) + " stored bytes at offset " +
                        std::to_string(def.FileOffset) + " do not lie inside the file (" +
                        std::to_string(size_) + " bytes)");
    }
    const auto n = static_cast<std::size_t>(def.StoredSize);
    std::shared_ptr<std::uint8_t[]> buffer = std::make_shared_for_overwrite<std::uint8_t[]>(n);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, buffer.get() + done, n - done,
                                    static_cast<off_t>(def.FileOffset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail(entry, std::string("cannot read: ") + std::strerror(errno));
        if (got == 0) Fail(entry, "the file ends inside the stored bytes");
        done += static_cast<std::size_t>(got);
    }
    return compress::SharedBytes(std::shared_ptr<const std::uint8_t[]>(std::move(buffer)), n);
}

// The two places where a stored file is read and expanded for a search.
compress::SharedBytes EBookPages::Expand(const CatalogEntry& entry,
                                         compress::TCompress& compressor) const {
    compress::SharedBytes stored = ReadStored(entry);
    if (entry.Def.Uncompressed) return stored;
    try {
        return compressor.ExpandShared({stored.data(), stored.size()});
    } catch (const std::exception& e) { // the coder's errors, and streams that end early
        Fail(entry, e.what());
    }
}

} // namespace fw::search

namespace fw::search {

compress::SharedBytes EBookPages::ExpandUntil(const CatalogEntry& entry,
                                              compress::TCompress& compressor,
                                              const MoreFn& more) const {
    compress::SharedBytes stored = ReadStored(entry);
    if (entry.Def.Uncompressed) {
        more({stored.data(), stored.size()});
        return stored;
    }
    PieceStream pieces(more);
    try {
        compress::SpanStream source({stored.data(), stored.size()});
        compressor.ExpandStream(pieces, source);
    } catch (const StopExpanding&) {
    } catch (const std::exception& e) {
        Fail(entry, e.what());
    }
    return pieces.Bytes();
}

} // namespace fw::search
