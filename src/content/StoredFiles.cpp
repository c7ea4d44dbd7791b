#include "content/StoredFiles.h"

#include "compress/ItemCoder.h"
#include "compress/StreamHeader.h"
#include "core/EBookFile.h"

#include <algorithm>
#include <memory>

namespace fw::content {

namespace {

// The stored bytes as the coders' input.
class StoredSource final : public compress::ByteSource {
public:
    explicit StoredSource(StoredBytesReader& reader) : reader_(reader) {}
    size_t Read(uint8_t* dst, size_t max) override { return reader_.Read(dst, max); }

private:
    StoredBytesReader& reader_;
};

constexpr size_t kPiece = 64 * 1024;

} // namespace

StoredRangeSource::StoredRangeSource(const ReadOnlyFile& ebook, const StoredFileEntry& entry,
                                     std::string_view name)
    : ebook_(ebook), entry_(entry), name_(name) {
    if (entry.FileOffset < 0 || entry.StoredSize < 0)
        throw StoredFileError(ebook.Path() + ": " + std::string(name) + ": negative offset or size",
                              "Its catalog entry gives a negative offset or size.");
    size_ = left_ = uint64_t(entry.StoredSize);
    offset_ = uint64_t(entry.FileOffset);
}

size_t StoredRangeSource::Read(uint8_t* dst, size_t max) {
    const auto n = static_cast<size_t>(std::min<uint64_t>(max, left_));
    if (!n) return 0;
    if (ebook_.ReadAt(offset_, dst, n) != n)
        throw StoredFileError(ebook_.Path() + ": " + std::string(name_) + ": stored size " +
                                  std::to_string(entry_.StoredSize) +
                                  " runs past the end of the file",
                              "Its stored bytes run past the end of the eBook file.");
    offset_ += n;
    left_ -= n;
    return n;
}

StoredBytes FetchStoredBytes(const ReadOnlyFile& ebook, const StoredFileEntry& entry,
                             std::string_view name, ReadAheadCache* cache) {
    const std::string where = ebook.Path() + ": " + std::string(name) + ": ";
    if (entry.FileOffset < 0 || entry.StoredSize < 0)
        throw StoredFileError(where + "negative offset or size",
                              "Its catalog entry gives a negative offset or size.");
    const StoredBytes stored = cache ? cache->Fetch(ebook, entry.FileOffset, entry.StoredSize)
                                     : ReadStoredRange(ebook, entry.FileOffset, entry.StoredSize);
    // The file hands out what it holds; a catalog entry that claims more is damage.
    if (stored.size != static_cast<size_t>(entry.StoredSize))
        throw StoredFileError(where + "stored size " + std::to_string(entry.StoredSize) +
                                  " runs past the end of the file",
                              "Its stored bytes run past the end of the eBook file.");
    return stored;
}

uint64_t StoredFileSize(const ReadOnlyFile& ebook, const StoredFileEntry& entry,
                        std::string_view name) {
    const std::string where = ebook.Path() + ": " + std::string(name) + ": ";
    if (entry.FileOffset < 0 || entry.StoredSize < 0)
        throw StoredFileError(where + "negative offset or size",
                              "Its catalog entry gives a negative offset or size.");
    const uint64_t stored = uint64_t(entry.StoredSize);
    if (entry.Uncompressed) return stored;
    uint8_t head[compress::kHeaderSize];
    const size_t wanted = size_t(std::min<uint64_t>(stored, sizeof head));
    if (ebook.ReadAt(uint64_t(entry.FileOffset), head, wanted) != wanted)
        throw StoredFileError(where + "stored size " + std::to_string(entry.StoredSize) +
                                  " runs past the end of the file",
                              "Its stored bytes run past the end of the eBook file.");
    return compress::ExpandedItemSize({head, wanted}, stored);
}

compress::SharedBytes ReadStoredFile(const ReadOnlyFile& ebook, const StoredFileEntry& entry,
                                     std::string_view name, compress::ItemCoder& compressor,
                                     ReadAheadCache* cache) {
    StoredBytes stored = FetchStoredBytes(ebook, entry, name, cache);
    if (entry.Uncompressed)
        return compress::SharedBytes(std::move(stored.owner), stored.data, stored.size);
    return compressor.ExpandShared(stored.Span());
}

void ExpandStoredFile(ByteReader& ebook, const StoredFileEntry& entry, std::string_view name,
                      compress::ByteSink& out) {
    StoredBytesReader reader(ebook, entry, name);
    if (entry.Uncompressed) {
        // The file itself.
        const auto piece = std::make_unique<uint8_t[]>(kPiece);
        while (const size_t n = reader.Read(piece.get(), kPiece))
            out.Write(piece.get(), n);
        return;
    }
    StoredSource source(reader);
    compress::ItemCoder().ExpandItem(source, reader.size(), out);
}

} // namespace fw::content
