/*
 * Slow refill paths of the lh5 bit reader: bytes come one at a time from the buffer, which is
 * refilled from the source, and then as zeros past its end.
 */
#include "compress/Lh5BitReader.h"

#include "compress/Error.h"

namespace fw::compress::lh5 {

bool BitReader::FillBuffer() {
    size_t got = 0;
    // Loops because a source may return fewer bytes than asked for; only a zero-byte read marks
    // the end.
    while (!eof_ && got < kBufferSize) {
        size_t n = in_->Read(buf_ + got, kBufferSize - got);
        if (n == 0) eof_ = true;
        got += n;
    }
    state.ptr = buf_;
    state.end = buf_ + got;
    return got > 0;
}

void BitReader::RefillSlow() {
    while (state.avail <= 56) {
        uint8_t b = 0;
        if (state.ptr < state.end || (!eof_ && FillBuffer())) {
            b = *state.ptr++;
        } else {
            ++zeroBytes_;
            // Bits past the end that have been consumed, at the least.
            if (zeroBytes_ * 8 > uint64_t(state.avail) + 8 + kZeroBitsAllowed) {
                throw DecodeError(DecodeFault::DataEnded);
            }
        }
        state.bits |= uint64_t(b) << (56 - state.avail);
        state.avail += 8;
    }
}

} // namespace fw::compress::lh5
