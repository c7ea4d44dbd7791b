#include "search/EBookPages.h"

#include "compress/CoderIO.h"
#include "content/StoredFiles.h"
#include "core/ByteReader.h"
#include "core/Error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace fw::search {

namespace {

// The pieces of a file expanded for a reader that may stop early: a small first one, then
// small ones up to where the text of most pages has begun (a match there needs little
// decoded past it), then the largest the coder gives.
constexpr std::size_t kFirstPiece = 1024;
constexpr std::size_t kSmallPiece = 2048;
constexpr std::uint64_t kSmallPieces = 16384;
constexpr std::size_t kLargestPiece = 8192;

// Thrown by PieceSink to end an expansion that is no longer wanted.
struct StopExpanding {};

// The destination of an expansion in pieces: each piece handed on, nothing kept.
class PieceSink final : public compress::ByteSink {
public:
    explicit PieceSink(const EBookPages::PieceFn& piece) : piece_(piece) {}
    void Write(const std::uint8_t* src, std::size_t n) override {
        if (stopped_) throw StopExpanding();
        if (n && !piece_({src, n})) {
            stopped_ = true;
            throw StopExpanding();
        }
    }

private:
    const EBookPages::PieceFn& piece_;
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
                                         compress::ItemCoder& compressor) const {
    try {
        return content::ReadStoredFile(*ebook_, entry.Def, entry.Name, compressor);
    } catch (const content::StoredFileError& e) { // names the eBook and the file already
        throw FormatError(e.what());
    } catch (const std::exception& e) { // the coder's errors, and streams that end early
        Fail(entry, e.what());
    }
}

} // namespace fw::search

namespace fw::search {

std::optional<compress::SharedBytes> EBookPages::ExpandAtMost(const CatalogEntry& entry,
                                                              compress::ItemCoder& compressor,
                                                              std::uint64_t limit) const {
    if (entry.Def.StoredSize < 0 || std::uint64_t(entry.Def.StoredSize) > limit)
        return std::nullopt;
    try {
        StoredBytes stored = content::FetchStoredBytes(*ebook_, entry.Def, entry.Name);
        if (entry.Def.Uncompressed)
            return compress::SharedBytes(std::move(stored.owner), stored.data, stored.size);
        if (compress::ExpandedItemSize(stored.Span(), stored.size) > limit) return std::nullopt;
        return compressor.ExpandShared(stored.Span());
    } catch (const content::StoredFileError& e) { // names the eBook and the file already
        throw FormatError(e.what());
    } catch (const std::exception& e) { // the coder's errors
        Fail(entry, e.what());
    }
}

void EBookPages::ExpandPieces(const CatalogEntry& entry, compress::ItemCoder& compressor,
                              const PieceFn& piece) const {
    PieceSink sink(piece);
    try {
        if (!entry.Def.Uncompressed) {
            // Read and decoded as far as the reader wants: a small first piece (a word
            // found near the top of a page needs no more), then larger ones.
            content::StoredRangeSource source(*ebook_, entry.Def, entry.Name);
            compress::ItemPieces pieces(source, source.size());
            if (pieces.Taken()) {
                std::uint64_t given = 0;
                for (;;) {
                    const std::size_t want = given == 0             ? kFirstPiece
                                             : given < kSmallPieces ? kSmallPiece
                                                                    : kLargestPiece;
                    const std::span<const std::uint8_t> next = pieces.Next(want);
                    if (next.empty() || !piece(next)) return;
                    given += next.size();
                }
            }
        }
        if (entry.Def.StoredSize >= 0 && std::uint64_t(entry.Def.StoredSize) <= kStoredAtOnce) {
            // A few stored bytes are read at once (one read instead of one per piece).
            const StoredBytes stored = content::FetchStoredBytes(*ebook_, entry.Def, entry.Name);
            if (entry.Def.Uncompressed) {
                sink.Write(stored.data, stored.size);
                return;
            }
            compress::MemorySource source(stored.data, stored.size);
            compressor.ExpandItem(source, stored.size, sink);
            return;
        }
        ByteReader in(ebook_);
        content::ExpandStoredFile(in, entry.Def, entry.Name, sink);
    } catch (const StopExpanding&) {
    } catch (const content::StoredFileError& e) { // names the eBook and the file already
        throw FormatError(e.what());
    } catch (const FormatError&) { // names the eBook and the file already
        throw;
    } catch (const std::exception& e) { // the coder's errors
        Fail(entry, e.what());
    }
}

} // namespace fw::search
