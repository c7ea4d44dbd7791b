#pragma once
// The match finder of the lh5 compressor: ar002's trie of the strings in the sliding
// window. The compressor's output depends on which of several equally long matches the
// finder returns, and ar002's trie does not always return the most recent one: the
// positions recorded in its internal nodes are brought up to date lazily (a node whose
// position has not yet reached its parent carries kPercFlag). So the trie's rules are
// kept here exactly: node levels, child counts, recorded positions, the shortcut that
// starts a search from the previous match, leaf replacement and node removal.
//
// What may differ from ar002 without changing any result is how a node's children are
// found: here a hash of (node, byte) over 24576 chains (ar002 uses 2 * 8192 + node +
// 16 * byte over 12528) whose links are changed without branches, and for a node left
// with one child, the exclusive-or of its children's numbers instead of a look-up.
//
// Node numbers: 0 is "none"; 1..8191 are internal nodes; 8192..8447 are the roots, one
// per first byte; 8192..16383 are also the leaves, one per window position (a leaf and
// a root with the same number use different fields).

#include <cstdint>
#include <cstring>

#include "compress/Lh5Format.h"

namespace fw::compress::lh5 {

class MatchFinder {
public:
    // Text layout as in ar002: positions 8192..16383 are the current half, the look-ahead
    // runs to 16639; when the current position reaches 16384 the upper part moves down
    // by 8192. Input starts at position 8192; the text starts filled with spaces.
    static constexpr int kTextSize = 2 * kDicSize + kMaxMatch;
    static constexpr int kStart = kDicSize;
    static constexpr int kFirstFill = kDicSize + kMaxMatch;

    MatchFinder();

    uint8_t* Text() { return text_; }

    // Removes the string that lies 8192 positions before `pos`, if it is in the trie.
    void Delete();
    // Inserts the string at `pos` and leaves in `matchLen`/`matchPos` the match the trie
    // yields for it. A previous `matchLen` of 4 or more (possibly clamped by the caller)
    // with its `matchPos` lets the search start part way down.
    void Insert();

    int pos = 0;
    int matchPos = 0;
    int matchLen = 0;

private:
    static constexpr uint16_t kNil = 0;
    static constexpr uint16_t kPercFlag = 0x8000;
    static constexpr int kNumIds = 2 * kDicSize;
    static constexpr int kBuckets = 24576;
    // links_ holds each node's parent and next side by side (one cache line for both in
    // a chain walk), then the chain heads. A node's predecessor in its chain is recorded
    // as the slot that points to it, a node's next or a head, so unlinking needs no
    // special case.
    static constexpr int kHeads = 2 * kNumIds;

    // A node's 256 possible buckets are consecutive (one for each byte), from a start
    // spread over the table by a multiplicative hash.
    static int Bucket(int node, int c) {
        const uint32_t h = uint32_t(node) * 0x9E3779B1u;
        return static_cast<int>((uint64_t(h) * (kBuckets - 256)) >> 32) + c;
    }
    // Links of node r: its parent and the next node in its hash chain (for a free
    // internal node the next free one; for a replaced leaf the leaf that replaced it).
    uint16_t& Parent(int r) { return links_[2 * r]; }
    uint16_t& Next(int r) { return links_[2 * r + 1]; }
    static int NextSlot(int r) { return 2 * r + 1; }
    static int HeadSlot(int bucket) { return kHeads + bucket; }

    int Child(int q, int c) {
        int r = links_[HeadSlot(Bucket(q, c))];
        while (r != kNil && Parent(r) != q)
            r = Next(r);
        return r;
    }
    // Enters r in the chain of q's children for byte c.
    void LinkChild(int q, int c, int r);
    // The same, counting the child in q.
    void MakeChild(int q, int c, int r);
    // Puts `by` in `r`'s place in its hash chain.
    void TakeChainPlace(int r, int by);
    void Unlink(int r);
    void Split(int old, int len, int oldPos, int p);
    // Length of the common prefix of text at a and b, from `from` up to `limit`.
    int MatchLength(int a, int b, int from, int limit) const;

    int avail_ = 1; // free internal nodes, linked through Next
    // Small arrays of one field each keep the hot fields of many nodes in few cache lines.
    // All told about 230 KB with the block encoder: ar002's arrays take about 196 KB; the
    // larger chain table and the exclusive-ors buy about a fifth of the speed.
    uint8_t level_[kDicSize + 256]; // depth of an internal node or root
    uint8_t childCount_[kDicSize + 256];
    uint16_t position_[kDicSize + 256]; // a position below the node, maybe with kPercFlag
    uint16_t childXor_[kDicSize + 256]; // exclusive-or of the children's numbers
    uint16_t links_[2 * kNumIds + kBuckets];
    uint16_t prevSlot_[kNumIds]; // the slot of links_ that points to the node
    uint8_t text_[kTextSize + 16];
};

} // namespace fw::compress::lh5
