#pragma once
// The LZH compressor's dictionary: binary search trees of the 60-byte strings at each
// ring position, ordered by content. There are 4096 trees: a string whose first bytes
// are b0, b1, b2 lives under root b0 + 256 × h with h = (b1 ^ b2 ^ ((b1 ^ b2) >> 4)) & 15,
// so every match of three or more bytes is found in one small tree. Each node records
// the length of the prefix it shares with its parent, so a search skips the bytes it
// already knows to be equal. Neither changes which match is found.

#include "compress/LzhParams.h"

#include <cstdint>
#include <memory>

namespace fw::compress::lzh {

class MatchFinder {
public:
    static constexpr int kNil = kDictSize; // no node
    static constexpr int kRoots = 4096;
    static constexpr int kFirstRoot = kDictSize + 1; // rson[kFirstRoot + root]

    MatchFinder();
    // The ring: positions 0..4095 and a mirror of the first 59 after them.
    uint8_t* Text() { return text_.get(); }
    void Clear();
    // Enters the string at `r`; afterwards MatchLength() and MatchPosition() describe the
    // longest match (the closest one among equally long), MatchPosition being the
    // distance minus one. A string equal to one in the tree replaces it.
    void Insert(int r);
    void Delete(int p);
    int MatchLength() const { return matchLength_; }
    int MatchPosition() const { return matchPosition_; }

private:
    // One tree node per ring position, then one per root (only its right child is used);
    // the links and the recorded prefix of a node share a cache line.
    struct Node {
        int16_t left, right, dad;
        uint8_t prefix; // bytes shared with the parent
        uint8_t unused;
    };

    int RootOf(const uint8_t* key) const {
        unsigned x = key[1] ^ key[2];
        return kFirstRoot + key[0] + 256 * ((x ^ (x >> 4)) & 15);
    }
    // Bytes shared by the strings at `a` and `b`, counting from `from`, at most 60.
    int CommonFrom(int a, int b, int from) const;
    void ReplaceChild(int parent, int oldChild, int newChild) {
        Node& n = nodes_[parent];
        if (n.right == oldChild)
            n.right = static_cast<int16_t>(newChild);
        else
            n.left = static_cast<int16_t>(newChild);
    }

    std::unique_ptr<uint8_t[]> text_; // kDictSize + kMaxMatch - 1 (+ slack)
    std::unique_ptr<Node[]> nodes_;   // kDictSize + 1 + kRoots
    void Replace(int q, int r);

    int matchLength_ = 0;
    int matchPosition_ = 0;
    int lastReplaced_ = -1; // the node the last insertion replaced, or -1
};

} // namespace fw::compress::lzh
