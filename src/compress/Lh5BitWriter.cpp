/*
 * Hands buffered bytes to the sink, and at the end drains the whole bytes still pending in the bit
 * accumulator.
 */
#include "compress/Lh5BitWriter.h"

namespace fw::compress::lh5 {

void BitWriter::Flush() {
    if (len_) sink_.Write(buf_, len_);
    len_ = 0;
}

void BitWriter::Finish() {
    while (count_ >= 8) {
        count_ -= 8;
        buf_[len_++] = static_cast<uint8_t>(acc_ >> count_);
        if (len_ >= kBufferSize) Flush();
    }
    count_ = 0;
    Flush();
}

} // namespace fw::compress::lh5
