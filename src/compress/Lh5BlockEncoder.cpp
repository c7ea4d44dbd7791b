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

// Code-length symbols over the literal/length code lengths: 0 is one zero length,
// 1 a run of 3..18 zeros, 2 a run of 20 or more, k + 2 the length k.
void BlockEncoder::CountLengthSymbols() {
    std::memset(tFreq_, 0, kNumT * sizeof(tFreq_[0]));
    int n = kNumC;
    while (n > 0 && cLen_[n - 1] == 0)
        --n;
    int i = 0;
    while (i < n) {
        int k = cLen_[i++];
        if (k == 0) {
            int run = 1;
            while (i < n && cLen_[i] == 0) {
                ++i;
                ++run;
            }
            if (run <= 2) {
                tFreq_[0] += static_cast<uint16_t>(run);
            } else if (run <= 18) {
                ++tFreq_[1];
            } else if (run == 19) {
                ++tFreq_[0];
                ++tFreq_[1];
            } else {
                ++tFreq_[2];
            }
        } else {
            ++tFreq_[k + 2];
        }
    }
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
    int n = kNumC;
    while (n > 0 && cLen_[n - 1] == 0)
        --n;
    bits_.Put(kCountBitsC, static_cast<uint32_t>(n));
    int i = 0;
    while (i < n) {
        int k = cLen_[i++];
        if (k == 0) {
            int run = 1;
            while (i < n && cLen_[i] == 0) {
                ++i;
                ++run;
            }
            if (run <= 2) {
                for (int r = 0; r < run; ++r)
                    bits_.Put(ptLen_[0], ptCode_[0]);
            } else if (run <= 18) {
                bits_.Put(ptLen_[1], ptCode_[1]);
                bits_.Put(4, static_cast<uint32_t>(run - 3));
            } else if (run == 19) {
                bits_.Put(ptLen_[0], ptCode_[0]);
                bits_.Put(ptLen_[1], ptCode_[1]);
                bits_.Put(4, 15);
            } else {
                bits_.Put(ptLen_[2], ptCode_[2]);
                bits_.Put(kCountBitsC, static_cast<uint32_t>(run - 20));
            }
        } else {
            bits_.Put(ptLen_[k + 2], ptCode_[k + 2]);
        }
    }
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
