/*
 * Compresses a buffer with binary search trees over a ring of N bytes, coding literals and match
 * lengths through an adaptive Huffman tree and positions through a fixed prefix table plus six
 * plain bits. Compress fills the look-ahead, adds each new position with Insert, which also
 * reports the longest match, and removes the position about to be overwritten with Delete; Root
 * picks the tree a string starts in.
 */
#pragma once
// A plain, slow LZHUF compressor written straight from the published algorithm: binary
// search trees compared byte by byte from the second byte, with either LZHUF's 256 roots
// (by first byte) or the 4096 roots hashed from the first three bytes. The tests compare
// the fast coder against it bit for bit.

#include "compress/LzhParams.h"
#include "compress/LzhTree.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fw::compress::test {

class ReferenceLzh {
public:
    explicit ReferenceLzh(bool hashedRoots) : hashed_(hashedRoots) {}

    std::vector<uint8_t> Compress(const std::vector<uint8_t>& data) {
        using namespace lzh;
        constexpr int N = kDictSize, F = kMaxMatch, NIL = N;
        text_.assign(N + F - 1, 0);
        lson_.assign(N + 1, NIL);
        dad_.assign(N + 1, NIL);
        // Roots sit after slot N, up to N + 1 + 255 + 256 * 15 = N + 4096, the last index; a
        // root's only child is its rson_, since Insert starts with cmp = 1.
        rson_.assign(N + 1 + 4096, NIL);
        out_.clear();
        size_t next = 0;
        auto get = [&]() -> int { return next < data.size() ? data[next++] : -1; };
        auto tree = std::make_unique<AdaptiveTree>();
        tree->Start();
        // The whole window starts as spaces, also where a short input leaves it unread.
        text_.assign(N + F - 1, ' ');
        int len = 0, r = N - F, s = 0;
        for (int c; len < F && (c = get()) >= 0; ++len)
            text_[r + len] = static_cast<uint8_t>(c);
        if (len == 0) return {};
        // The F positions before r hold preset spaces, so leading spaces can match into them;
        // Insert(r) then finds the first match.
        for (int i = 1; i <= F; ++i)
            Insert(r - i);
        Insert(r);
        do {
            if (matchLength_ > len) matchLength_ = len;
            if (matchLength_ <= kThreshold) {
                matchLength_ = 1;
                Symbol(*tree, text_[r]);
            } else {
                Symbol(*tree, 255 - kThreshold + matchLength_);
                // Position 200 (distance minus one) is sent as prefix code 200 >> 6 = 3 followed
                // by 200 & 63 = 8 in six bits.
                unsigned p = static_cast<unsigned>(matchPosition_);
                Put(kPositionCode.code[p >> 6], kPositionCode.length[p >> 6]);
                Put(p & 63, 6);
            }
            int last = matchLength_, i = 0, c;
            for (; i < last && (c = get()) >= 0; ++i) {
                Delete(s);
                text_[s] = static_cast<uint8_t>(c);
                // The first F - 1 bytes are mirrored past the ring's end, so comparisons from a
                // position near N - 1 read on without wrapping.
                if (s < F - 1) text_[s + N] = static_cast<uint8_t>(c);
                s = (s + 1) & (N - 1);
                r = (r + 1) & (N - 1);
                Insert(r);
            }
            // Past the input's end the window keeps sliding without new bytes; len shrinks, and no
            // position is inserted once it reaches 0.
            while (i++ < last) {
                Delete(s);
                s = (s + 1) & (N - 1);
                r = (r + 1) & (N - 1);
                if (--len) Insert(r);
            }
        } while (len > 0);
        if (bitCount_) out_.push_back(static_cast<uint8_t>(bits_ << (8 - bitCount_)));
        return out_;
    }

private:
    void Put(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            bits_ = (bits_ << 1) | ((value >> i) & 1);
            if (++bitCount_ == 8) {
                out_.push_back(static_cast<uint8_t>(bits_));
                bits_ = 0;
                bitCount_ = 0;
            }
        }
    }
    void Symbol(lzh::AdaptiveTree& tree, int c) {
        int n;
        // The code comes back left-aligned in 32 bits with its length in n; the tree changes only
        // after the code is sent.
        uint32_t path = tree.Path(c, n);
        Put(path >> (32 - n), n);
        tree.Update(c);
    }
    int Root(int r) const {
        const uint8_t* k = &text_[r];
        if (!hashed_) return lzh::kDictSize + 1 + k[0];
        unsigned x = k[1] ^ k[2];
        // k[1] ^ k[2] = 0x5A folds to (0x5A ^ 0x05) & 15 = 15, so the root is N + 1 + k[0] + 3840.
        return lzh::kDictSize + 1 + k[0] + 256 * ((x ^ (x >> 4)) & 15);
    }
    void Insert(int r) {
        constexpr int N = lzh::kDictSize, F = lzh::kMaxMatch, NIL = N;
        int cmp = 1, p = Root(r), i;
        const uint8_t* key = &text_[r];
        rson_[r] = lson_[r] = NIL;
        matchLength_ = 0;
        for (;;) {
            int& child = cmp >= 0 ? rson_[p] : lson_[p];
            if (child == NIL) {
                child = r;
                dad_[r] = p;
                return;
            }
            p = child;
            for (i = 1; i < F; ++i)
                if ((cmp = key[i] - text_[p + i]) != 0) break;
            if (i > lzh::kThreshold) {
                // c is the distance minus one: r = 10 and p = 5 give 4. Among equal lengths the
                // smaller c, the nearer copy, wins.
                int c = ((r - p) & (N - 1)) - 1;
                if (i > matchLength_) {
                    matchPosition_ = c;
                    if ((matchLength_ = i) >= F) break;
                } else if (i == matchLength_ && c < matchPosition_) {
                    matchPosition_ = c;
                }
            }
        }
        // A full-length match: r takes p's place and p leaves the tree. Writes through a NIL child
        // land in dad_[N], which is why dad_ has N + 1 slots.
        dad_[r] = dad_[p];
        lson_[r] = lson_[p];
        rson_[r] = rson_[p];
        dad_[lson_[p]] = r;
        dad_[rson_[p]] = r;
        if (rson_[dad_[p]] == p)
            rson_[dad_[p]] = r;
        else
            lson_[dad_[p]] = r;
        dad_[p] = NIL;
    }
    void Delete(int p) {
        constexpr int NIL = lzh::kDictSize;
        int q;
        if (dad_[p] == NIL) return;
        if (rson_[p] == NIL) {
            q = lson_[p];
        } else if (lson_[p] == NIL) {
            q = rson_[p];
        } else {
            // With two children, the rightmost node of the left subtree is spliced out and put in
            // p's place.
            q = lson_[p];
            if (rson_[q] != NIL) {
                do {
                    q = rson_[q];
                } while (rson_[q] != NIL);
                rson_[dad_[q]] = lson_[q];
                dad_[lson_[q]] = dad_[q];
                lson_[q] = lson_[p];
                dad_[lson_[p]] = q;
            }
            rson_[q] = rson_[p];
            dad_[rson_[p]] = q;
        }
        dad_[q] = dad_[p];
        if (rson_[dad_[p]] == p)
            rson_[dad_[p]] = q;
        else
            lson_[dad_[p]] = q;
        dad_[p] = NIL;
    }

    bool hashed_;
    std::vector<uint8_t> text_;
    std::vector<int> lson_, rson_, dad_;
    int matchLength_ = 0, matchPosition_ = 0;
    std::vector<uint8_t> out_;
    uint32_t bits_ = 0;
    int bitCount_ = 0;
};

} // namespace fw::compress::test
