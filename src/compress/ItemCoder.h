#pragma once
// The compression component: turns a file's bytes into one stored item and back.
//
// A stored item is either a 21-byte StreamHeader followed by coded bytes, or, when
// coding would not save at least the header's size, the bytes themselves with no header.
// Each thread or request uses its own instance: an instance runs one operation at a time
// and shares nothing with other instances.

#include "compress/CoderIO.h"
#include "compress/Engine.h"
#include "compress/Methods.h"
#include "compress/SharedBytes.h"
#include "compress/Stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fw::compress {

// The number of bytes a stored item of `itemSize` bytes gives when it expands, told from
// its first bytes `head` (at least the first 21, or the whole item when it is shorter):
// the item itself when it has no header, the bytes after the header for a plain copy, and
// the size its header gives for a coded item (which the expansion must then give
// exactly). An item that does not expand (an unknown method, a locked item) still gets an
// answer; expanding it fails.
uint64_t ExpandedItemSize(std::span<const uint8_t> head, uint64_t itemSize);

class Lh5Pieces;

// A stored item expanded a piece at a time, for a reader that may stop at any point:
// nothing after the last piece taken is decoded, and the item's bytes are read from
// `source` only as far as that needs. It takes plain items and lh5 items whose size the
// coded bytes can stand for (the items ExpandShared expands in memory); any other must be
// expanded with ItemCoder::ExpandItem from a new source. `source` gives the item's
// `itemSize` bytes and must outlive the object.
class ItemPieces {
public:
    // Reads the item's header. Throws as ExpandStream for a header that cannot be
    // expanded at all, and the source's errors.
    ItemPieces(ByteSource& source, uint64_t itemSize);
    ~ItemPieces();

    // Whether this road takes the item.
    bool Taken() const { return taken_; }
    // The next bytes, about `want` of them (at least one, at most 8 KB and a match more);
    // none once all are out. The checksum is known once the last bytes are decoded:
    // ChecksumError comes then, instead of them. Decoding errors as ExpandStream.
    std::span<const uint8_t> Next(std::size_t want);

private:
    ByteSource& source_;
    bool taken_ = false;
    uint64_t left_ = 0; // bytes not yet given
    // A plain item: its first bytes, read with the header, then the rest from the source.
    uint8_t head_[21];
    std::size_t headLeft_ = 0;
    std::unique_ptr<uint8_t[]> plain_;
    std::unique_ptr<Lh5Pieces> lh5_;
    uint32_t sum_ = 0, checksum_ = 0;
};

class ItemCoder {
public:
    // Appends the whole of `source` (from its start to its end) to `dest` at its position
    // as one stored item, coded with method 0..4 or stored plain; `dest` ends after it.
    // Method 3 ("CUS") has no coder in this program: such an item is stored plain.
    // Throws std::invalid_argument for another method number.
    void CompressStream(Stream& dest, Stream& source, int method);
    // Expands the stored item from `source`'s position to its end into `dest` at its
    // position. Throws ArchiveTypeError, UnknownMethodError,
    // LockedItemError, ChecksumError (SizeBeyondDataError for a size the coded bytes cannot hold),
    // DecodeError or the streams' own errors. A method-3 ("CUS") item expands to
    // nothing, and only with a checksum of 0.
    void ExpandStream(Stream& dest, Stream& source);
    // The same for an item of `itemSize` bytes that `source` hands out in pieces, expanded
    // into `sink` in pieces: memory stays within the coders' own buffers, whatever the
    // item's size. The checksum is known only at the end: when this throws, `sink` has
    // been given bytes that are no good (all or part of what was expanded), which the
    // caller discards.
    void ExpandItem(ByteSource& source, uint64_t itemSize, ByteSink& sink);

    // One stored item (coded or plain) to the bytes it holds; errors as ExpandStream.
    std::vector<uint8_t> ExpandBytes(std::span<const uint8_t> item);
    // The same bytes in a buffer that can be shared without copying (lh5 items are
    // expanded into it without zeroing it first).
    SharedBytes ExpandShared(std::span<const uint8_t> item);
    // Appends the stored item of `data` to `out`.
    void CompressBytes(std::span<const uint8_t> data, std::vector<uint8_t>& out, int method);

    // 21 while CompressStream writes an item with a header, else 0.
    int HeaderSize() const { return headerSize_; }

private:
    int headerSize_ = 0;
};

} // namespace fw::compress
