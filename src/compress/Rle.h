#pragma once
// The "RLE" coder: bytes stand for themselves; the escape byte 0x94 followed by 0 stands
// for one 0x94, and followed by n (1..255) repeats the byte before it n - 1 more times.

#include "compress/CoderIO.h"

namespace fw::compress {

inline constexpr uint8_t kRleEscape = 0x94;

// Codes the whole input until the source reports its end.
void RleCompress(ByteSource& in, ByteSink& out);
// Expands until the coded input is used up; a lone escape at the end stands for itself.
void RleExpand(ByteSource& in, ByteSink& out);

} // namespace fw::compress
