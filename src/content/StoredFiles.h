#pragma once
// Reading one stored file of an eBook back as the file's bytes: the one way every part of
// the program does it (the viewer's pages and pictures, the searcher, the commands).
//
// - ReadStoredFile: the whole file in one buffer, shared without copying (a page, a
//   picture); the stored bytes come through the read-ahead cache when one is given.
// - ExpandStoredFile: the file in pieces, for any size: the stored bytes are read a few
//   kilobytes at a time and expanded into a sink a few kilobytes at a time (extract, cat,
//   check).
// A file stored unchanged is its stored bytes; any other is one stored item of the coder,
// expanded and its checksum verified.

#include "compress/CoderIO.h"
#include "compress/ItemCoder.h"
#include "compress/SharedBytes.h"
#include "content/Error.h"
#include "core/ByteReader.h"
#include "core/ReadAheadCache.h"
#include "core/ReadOnlyFile.h"
#include "core/StoredFileEntry.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace fw::content {

// The stored bytes of `entry` (named `name` in errors), through `cache` when there is one
// (then shared with its slot, not copied). Throws StoredFileError when they do not lie
// inside the file.
StoredBytes FetchStoredBytes(const ReadOnlyFile& ebook, const StoredFileEntry& entry,
                             std::string_view name, ReadAheadCache* cache = nullptr);

// The stored bytes of `entry` as a coder's input, read from the file as they are asked for
// (nothing ahead, nothing held): a reader that stops early reads no more than it used.
// Throws StoredFileError as FetchStoredBytes does: at once for a negative offset or
// size, and when a read finds the file ending before the stored bytes do.
class StoredRangeSource final : public compress::ByteSource {
public:
    StoredRangeSource(const ReadOnlyFile& ebook, const StoredFileEntry& entry,
                      std::string_view name);
    size_t Read(uint8_t* dst, size_t max) override;
    uint64_t size() const { return size_; }

private:
    const ReadOnlyFile& ebook_;
    const StoredFileEntry& entry_;
    std::string_view name_;
    uint64_t size_ = 0;
    uint64_t offset_ = 0; // the next byte's
    uint64_t left_ = 0;
};

// The number of bytes the stored file gives: its stored size when it is stored unchanged,
// else what its stored item expands to (compress::ExpandedItemSize, from the item's first
// bytes; nothing else is read). Throws StoredFileError when the stored bytes do not lie
// inside the file.
uint64_t StoredFileSize(const ReadOnlyFile& ebook, const StoredFileEntry& entry,
                        std::string_view name);

// The file's bytes in one buffer, expanded by `compressor` (one per thread). Throws
// StoredFileError, or the coder's errors (compress::Error) when the stored item
// is damaged.
compress::SharedBytes ReadStoredFile(const ReadOnlyFile& ebook, const StoredFileEntry& entry,
                                     std::string_view name, compress::ItemCoder& compressor,
                                     ReadAheadCache* cache = nullptr);

// Writes the file's bytes to `out` in pieces, its checksum verified at the end. Throws
// FormatError when the eBook cannot be read there and the coder's errors when the item is
// damaged; `out` has then been given bytes that are no good, which the caller discards.
void ExpandStoredFile(ByteReader& ebook, const StoredFileEntry& entry, std::string_view name,
                      compress::ByteSink& out);

} // namespace fw::content
