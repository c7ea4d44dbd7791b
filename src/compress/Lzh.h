#pragma once
// The "LZH" coder: LZHUF's format (LZSS over a 4096-byte dictionary whose first 4036
// positions start as spaces, symbols coded with an adaptive Huffman tree, match
// positions with a fixed code for their upper six bits), without the stand-alone
// form's length prefix. Bits run most significant first.

#include "compress/CoderIO.h"

#include <cstdint>

namespace fw::compress {

// Codes the whole input; an empty input gives no output at all.
void LzhCompress(ByteSource& in, ByteSink& out);
// Produces exactly `size` bytes; coded bits past the end of the input read as zeros.
void LzhExpand(ByteSource& in, ByteSink& out, uint32_t size);

} // namespace fw::compress
