#include "search/EBookPages.h"

#include "compress/Stream.h"
#include "content/StoredFiles.h"
#include "core/FormatError.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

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

EBookPages::EBookPages(std::shared_ptr<const ReadOnlyFile> ebook)
    : ebook_(std::move(ebook)), name_(ebook_->Path()) {}

EBookPages EBookPages::Open(const std::string& path) {
    return EBookPages(ReadOnlyFile::Open(path));
}

void EBookPages::Fail(const CatalogEntry& entry, const std::string& message) const {
    throw FormatError(name_ + ": stored file " + entry.Name + ": " + message);
}

// The two places where a stored file is read and expanded for a search.
compress::SharedBytes EBookPages::Expand(const CatalogEntry& entry,
                                         compress::TCompress& compressor) const {
    try {
        return content::ReadStoredFile(*ebook_, entry.Def, entry.Name, compressor);
    } catch (const content::EStoredFileFault& e) { // names the eBook and the file already
        throw FormatError(e.what());
    } catch (const std::exception& e) { // the coder's errors, and streams that end early
        Fail(entry, e.what());
    }
}

} // namespace fw::search

namespace fw::search {

compress::SharedBytes EBookPages::ExpandUntil(const CatalogEntry& entry,
                                              compress::TCompress& compressor,
                                              const MoreFn& more) const {
    TStoredBytes stored;
    try {
        stored = content::FetchStoredBytes(*ebook_, entry.Def, entry.Name);
    } catch (const content::EStoredFileFault& e) {
        throw FormatError(e.what());
    }
    if (entry.Def.Uncompressed) {
        more(stored.Span());
        return compress::SharedBytes(std::move(stored.owner), stored.data, stored.size);
    }
    PieceStream pieces(more);
    try {
        compress::SpanStream source(stored.Span());
        compressor.ExpandStream(pieces, source);
    } catch (const StopExpanding&) {
    } catch (const std::exception& e) {
        Fail(entry, e.what());
    }
    return pieces.Bytes();
}

} // namespace fw::search
