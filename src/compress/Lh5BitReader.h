#pragma once
// Bit input of the lh5 expander: most significant bit first, kept in a 64-bit word that
// is refilled eight bytes at a time from an 8 KB input buffer, or straight from coded
// bytes that are all in memory. Bytes past the end of the
// coded data read as zeros; a decoder that goes on consuming them well past the end
// (damaged data, or a size larger than the data can hold) is stopped with
// DecodeError.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compress/CoderIO.h"

namespace fw::compress::lh5 {

// The hot part of the reader, copied into locals by the decoding loop.
struct BitState {
    uint64_t bits = 0; // next bits at the top; the bits below `avail` are zero or the
                       // correct following bits
    int avail = 0;     // number of valid bits at the top of `bits`
    const uint8_t* ptr = nullptr;
    const uint8_t* end = nullptr;

    // At least 56 valid bits afterwards, if the buffer holds eight bytes; else false.
    // A slow refill may have left all 64 bits valid: then there is no room and nothing to
    // add (a shift by 64 would be undefined, and the word would land on valid bits).
    bool RefillFast() {
        if (end - ptr < 8) return false;
        if (avail > 56) return true;
        uint64_t w;
        std::memcpy(&w, ptr, 8);
        bits |= __builtin_bswap64(w) >> avail;
        ptr += (63 - avail) >> 3;
        avail |= 56;
        return true;
    }
    uint32_t Peek(int n) const { return static_cast<uint32_t>(bits >> (64 - n)); }
    void Skip(int n) {
        bits <<= n;
        avail -= n;
    }
};

class BitReader {
public:
    explicit BitReader(ByteSource& in) : in_(&in) {
        state.ptr = buf_;
        state.end = buf_;
    }
    // Reads the `n` bytes at `data` in place; they must outlive the reader.
    BitReader(const uint8_t* data, size_t n) : eof_(true) {
        state.ptr = data;
        state.end = data + n;
    }

    // At least 56 valid bits afterwards.
    void Refill() {
        if (!state.RefillFast()) RefillSlow();
    }
    // Reads n bits, 1 <= n <= 16.
    uint32_t Get(int n) {
        if (state.avail < n) Refill();
        uint32_t v = state.Peek(n);
        state.Skip(n);
        return v;
    }

    BitState state;

    // Past the end, this many zero bits may be consumed: encoders pad the last byte, and
    // some leave its last bits for the reader to supply.
    static constexpr uint64_t kZeroBitsAllowed = 64;
    // The most zero bytes the reader supplies past the end before it refuses: the allowance
    // and the bits a refill may take ahead of the decoder.
    static constexpr uint64_t kMostZeroBytes = (kZeroBitsAllowed + 64 + 8) / 8;

private:
    static constexpr size_t kBufferSize = 8192;

    void RefillSlow();
    bool FillBuffer();

    ByteSource* in_ = nullptr; // none: the bytes are in memory
    bool eof_ = false;
    uint64_t zeroBytes_ = 0; // zero bytes supplied past the end
    uint8_t buf_[kBufferSize];
};

} // namespace fw::compress::lh5
