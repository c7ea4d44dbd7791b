#include "compress/Lh5BlockEncoder.h"

#include <cstring>

#include "compress/Lh5HuffmanBuild.h"

namespace fw::compress::lh5 {

void BlockEncoder::StartGroup() {
    mask_ = 0x80;
    if (pos_ >= kBufferSize - 3 * 8) {
        SendBlock();
        pos_ = 0;
    }
    flagPos_ = pos_++;
    buf_[flagPos_] = 0;
}

void BlockEncoder::Finish() {
    if (pos_ == 0) return; // nothing was coded: no output at all
    SendBlock();
    bits_.Put(7, 0);
    bits_.Finish();
}

namespace {

// The literal/length code lengths as code-length symbols: 0 is one zero length, 1 a run of
// 3..18 zeros (4 extra bits), 2 a run of 20 or more (9 extra bits), k + 2 the length k; a
// run of 19 is 0 then 1. Trailing zero lengths are not sent; `emit(symbol, extraBits,
// extra)` gets each symbol in order.
template <typename Emit> void ForEachLengthSymbol(const uint8_t* lengths, int n, Emit emit) {
    int i = 0;
    while (i < n) {
        const int k = lengths[i++];
        if (k != 0) {
            emit(k + 2, 0, 0u);
            continue;
        }
        int run = 1;
        while (i < n && lengths[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            for (int r = 0; r < run; ++r)
                emit(0, 0, 0u);
        } else if (run <= 18) {
            emit(1, 4, static_cast<uint32_t>(run - 3));
        } else if (run == 19) {
            emit(0, 0, 0u);
            emit(1, 4, 15u);
        } else {
            emit(2, kCountBitsC, static_cast<uint32_t>(run - 20));
        }
    }
}

int SentLengths(const uint8_t* lengths, int n) {
    while (n > 0 && lengths[n - 1] == 0)
        --n;
    return n;
}

} // namespace

void BlockEncoder::CountLengthSymbols() {
    std::memset(tFreq_, 0, kNumT * sizeof(tFreq_[0]));
    ForEachLengthSymbol(cLen_, SentLengths(cLen_, kNumC),
                        [this](int symbol, int, uint32_t) { ++tFreq_[symbol]; });
}

// A table of code lengths in 3-bit fields, 7 and above in unary continuation; after the
// entry numbered `special` a 2-bit count of the zero lengths skipped among entries 3..5.
void BlockEncoder::WriteLengths(int n, int countBits, int special) {
    while (n > 0 && ptLen_[n - 1] == 0)
        --n;
    bits_.Put(countBits, static_cast<uint32_t>(n));
    int i = 0;
    while (i < n) {
        int k = ptLen_[i++];
        if (k <= 6) {
            bits_.Put(3, static_cast<uint32_t>(k));
        } else {
            bits_.Put(k - 3, (1u << (k - 3)) - 2);
        }
        if (i == special) {
            while (i < 6 && ptLen_[i] == 0)
                ++i;
            bits_.Put(2, static_cast<uint32_t>(i - 3) & 3);
        }
    }
}

void BlockEncoder::WriteLiteralLengths() {
    const int n = SentLengths(cLen_, kNumC);
    bits_.Put(kCountBitsC, static_cast<uint32_t>(n));
    ForEachLengthSymbol(cLen_, n, [this](int symbol, int extraBits, uint32_t extra) {
        bits_.Put(ptLen_[symbol], ptCode_[symbol]);
        if (extraBits) bits_.Put(extraBits, extra);
    });
}

void BlockEncoder::PutP(unsigned p) {
    int c = BitLength(p);
    bits_.Put(ptLen_[c], ptCode_[c]);
    if (c > 1) bits_.Put(c - 1, p & ((1u << (c - 1)) - 1));
}

void BlockEncoder::SendBlock() {
    int root = BuildHuffmanCode(kNumC, cFreq_, cLen_, cCode_);
    const unsigned size = cFreq_[root];
    bits_.Put(16, size);
    if (root >= kNumC) {
        CountLengthSymbols();
        int troot = BuildHuffmanCode(kNumT, tFreq_, ptLen_, ptCode_);
        if (troot >= kNumT) {
            WriteLengths(kNumT, kCountBitsT, 3);
        } else {
            bits_.Put(kCountBitsT, 0);
            bits_.Put(kCountBitsT, static_cast<uint32_t>(troot));
        }
        WriteLiteralLengths();
    } else {
        bits_.Put(kCountBitsT, 0);
        bits_.Put(kCountBitsT, 0);
        bits_.Put(kCountBitsC, 0);
        bits_.Put(kCountBitsC, static_cast<uint32_t>(root));
    }
    int proot = BuildHuffmanCode(kNumP, pFreq_, ptLen_, ptCode_);
    if (proot >= kNumP) {
        WriteLengths(kNumP, kCountBitsP, -1);
    } else {
        bits_.Put(kCountBitsP, 0);
        bits_.Put(kCountBitsP, static_cast<uint32_t>(proot));
    }

    unsigned p = 0;
    unsigned flags = 0;
    for (unsigned i = 0; i < size; ++i) {
        if (i % 8 == 0) {
            flags = buf_[p++];
        } else {
            flags <<= 1;
        }
        if (flags & 0x80) {
            PutC(buf_[p] + 256u);
            PutP((unsigned(buf_[p + 1]) << 8) | buf_[p + 2]);
            p += 3;
        } else {
            PutC(buf_[p++]);
        }
    }
    std::memset(cFreq_, 0, kNumC * sizeof(cFreq_[0]));
    std::memset(pFreq_, 0, kNumP * sizeof(pFreq_[0]));
}

} // namespace fw::compress::lh5
