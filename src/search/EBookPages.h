#pragma once
// The stored files of one eBook file, read back and expanded for the searcher: whole, or
// in pieces for a file of any size. Reads go through the eBook's one open file (pread), so
// any number of threads may read at once; each thread expands with a compressor of its
// own.

#include "compress/ItemCoder.h"
#include "compress/SharedBytes.h"
#include "core/Catalog.h"
#include "core/ReadOnlyFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace fw::search {

class EBookPages {
public:
    // Over an eBook file opened once for reading (the viewer keeps its own open).
    explicit EBookPages(std::shared_ptr<const ReadOnlyFile> ebook);
    // Opens the file at `path`. Throws FormatError when it cannot be opened or is no
    // regular file (a folder, a device, a FIFO).
    static EBookPages Open(const std::string& path);

    const std::string& Name() const { return name_; }

    // The file's bytes as the author wrote it: the stored bytes, expanded unless they are
    // stored unchanged. Throws FormatError naming the file and the entry when the stored
    // bytes do not lie inside the file, cannot be read, or do not expand.
    compress::SharedBytes Expand(const CatalogEntry& entry, compress::ItemCoder& compressor) const;

    // The same when the file is at most `limit` bytes, stored and expanded (told from its
    // stored item before it is expanded); nothing when it is larger. Errors as Expand.
    std::optional<compress::SharedBytes> ExpandAtMost(const CatalogEntry& entry,
                                                      compress::ItemCoder& compressor,
                                                      std::uint64_t limit) const;

    // The same bytes in pieces as they are read and expanded: `piece` is called with each
    // next piece (a few kilobytes). When it answers false the expansion stops there: the
    // rest of the file is neither expanded nor checked. Nothing of the file is held: the
    // stored bytes are read in pieces too, so memory stays within the coder's buffers
    // whatever the file's size. Errors as Expand (the checksum is known at the end: pieces
    // given before it fails are no good).
    using PieceFn = std::function<bool(std::span<const std::uint8_t> piece)>;
    void ExpandPieces(const CatalogEntry& entry, compress::ItemCoder& compressor,
                      const PieceFn& piece) const;

    // Stored bytes up to this many are read at once when a file is expanded in pieces.
    static constexpr std::uint64_t kStoredAtOnce = std::uint64_t(4) << 20;

private:
    [[noreturn]] void Fail(const CatalogEntry& entry, const std::string& message) const;

    std::shared_ptr<const ReadOnlyFile> ebook_;
    std::string name_;
};

} // namespace fw::search
