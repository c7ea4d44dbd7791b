#pragma once
// The block stage of the lh5 compressor: items (literals and matches) are buffered with
// their frequencies and sent as blocks, each with its own Huffman codes, exactly as the
// ar002 coder groups and codes them.

#include <cstdint>

#include "compress/Lh5BitWriter.h"
#include "compress/Lh5Format.h"

namespace fw::compress::lh5 {

class BlockEncoder {
public:
    explicit BlockEncoder(ByteSink& sink) : bits_(sink) {}

    void Literal(uint8_t c) {
        BeginItem();
        buf_[pos_++] = c;
        ++cFreq_[c];
    }
    // A match of `length` (3..256) whose distance minus one is `distCode` (0..8191).
    void Match(int length, unsigned distCode) {
        BeginItem();
        const unsigned c = static_cast<unsigned>(length + 256 - kThreshold);
        buf_[pos_++] = static_cast<uint8_t>(c);
        buf_[flagPos_] |= mask_;
        buf_[pos_++] = static_cast<uint8_t>(distCode >> 8);
        buf_[pos_++] = static_cast<uint8_t>(distCode);
        ++cFreq_[c];
        ++pFreq_[BitLength(distCode)];
    }

    // Sends the last block and the padding bits.
    void Finish();

    static int BitLength(unsigned x) { return x ? 32 - __builtin_clz(x) : 0; }

private:
    static constexpr unsigned kBufferSize = 16384;

    // Items go in groups of eight under a flag byte; a block is sent when a group is
    // about to start and the buffer could not take a full group of matches.
    void BeginItem() {
        mask_ >>= 1;
        if (mask_ == 0) StartGroup();
    }
    void StartGroup();
    void SendBlock();
    void CountLengthSymbols();
    void WriteLengths(int n, int countBits, int special);
    void WriteLiteralLengths();
    void PutC(unsigned c) { bits_.Put(cLen_[c], cCode_[c]); }
    void PutP(unsigned p);

    BitWriter bits_;
    unsigned pos_ = 0;     // next free byte of buf_
    unsigned flagPos_ = 0; // flag byte of the current group
    unsigned mask_ = 0;    // flag bit of the current item
    uint16_t cFreq_[2 * kNumC - 1] = {};
    uint16_t pFreq_[2 * kNumP - 1] = {};
    uint16_t tFreq_[2 * kNumT - 1] = {};
    uint8_t cLen_[kNumC] = {};
    uint16_t cCode_[kNumC] = {};
    uint8_t ptLen_[kNumT] = {}; // the code-length code, then the position code
    uint16_t ptCode_[kNumT] = {};
    uint8_t buf_[kBufferSize];
};

} // namespace fw::compress::lh5
