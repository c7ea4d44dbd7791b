#pragma once
// The LH5 coder: the lh5 method of LHA archives (8 KB sliding dictionary, static Huffman
// codes sent per block), as the ar002 coder writes it. A raw stream has no header and no
// length; the uncompressed size comes from the stored item's header.

#include <cstdint>

#include "compress/CoderIO.h"

namespace fw::compress {

// Codes all of `in` as one raw lh5 stream. The output is bit for bit what the ar002
// coder writes for the same input. An empty input gives no output at all.
// UnableToCompressError from the sink ends the coding at once.
void Lh5Compress(ByteSource& in, ByteSink& out);

// Decodes exactly `originalSize` bytes of a raw lh5 stream. Bytes past the end of `in`
// read as zeros. Throws DecodeError on code lengths that do not form a complete
// prefix code and on any other data that cannot be decoded.
void Lh5Expand(ByteSource& in, ByteSink& out, uint32_t originalSize);

} // namespace fw::compress
