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

// The expander decodes with the instructions of the processor it runs on (BMI2 where
// present). For tests: `only` true keeps every expansion to the instructions of any
// x86-64 processor, false gives the choice back. Returns whether both decoders can run
// here (false: there is only one, and `only` changes nothing).
bool Lh5UseBaselineDecoder(bool only);

} // namespace fw::compress
