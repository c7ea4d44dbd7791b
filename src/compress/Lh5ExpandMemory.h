#pragma once
// LH5 expansion from coded bytes in memory straight into the caller's buffer: the fast
// road of stored items that are expanded whole (a page served from the eBook).

#include <cstdint>
#include <span>

namespace fw::compress {

// Decodes exactly `originalSize` bytes of the raw lh5 stream `in` into `out`, which has
// room for exactly that many: nothing is written past out + originalSize and nothing is
// read past the end of `in` (bytes past it read as zeros, as with Lh5Expand). Decodes
// and fails exactly as Lh5Expand does; on failure `out` holds an undefined prefix.
void Lh5ExpandInto(std::span<const uint8_t> in, uint8_t* out, uint32_t originalSize);

} // namespace fw::compress
