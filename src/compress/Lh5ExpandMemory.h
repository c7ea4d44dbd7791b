#pragma once
// LH5 expansion from coded bytes in memory straight into the caller's buffer: the fast
// road of stored items that are expanded whole (a page served from the eBook).

#include "compress/CoderIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace fw::compress {

// Decodes exactly `originalSize` bytes of the raw lh5 stream `in` into `out`, which has
// room for exactly that many: nothing is written past out + originalSize and nothing is
// read past the end of `in` (bytes past it read as zeros, as with Lh5Expand). Decodes
// and fails exactly as Lh5Expand does; on failure `out` holds an undefined prefix.
void Lh5ExpandInto(std::span<const uint8_t> in, uint8_t* out, uint32_t originalSize);

// The decoding of Lh5Expand a piece at a time, for a reader that may stop early: nothing
// after the last piece taken is decoded, and `in` is read only as far as that needs (8 KB
// at a time). `in` must outlive the object. Decodes and fails exactly as Lh5Expand does
// (the pieces put together are its bytes).
class Lh5Pieces {
public:
    Lh5Pieces(ByteSource& in, uint32_t originalSize);
    ~Lh5Pieces();
    Lh5Pieces(const Lh5Pieces&) = delete;
    Lh5Pieces& operator=(const Lh5Pieces&) = delete;

    // The next bytes: at least one and about `want` (a match that runs past the end comes
    // whole; never more than 8192 plus a match), or none once all are out. Valid until the
    // next call.
    std::span<const uint8_t> Next(std::size_t want);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The expander decodes with the instructions of the processor it runs on (BMI2 where
// present). For tests: `only` true keeps every expansion to the instructions of any
// x86-64 processor, false gives the choice back. Returns whether both decoders can run
// here (false: there is only one, and `only` changes nothing).
bool Lh5UseBaselineDecoder(bool only);

} // namespace fw::compress
