/*
 * Keeps a trie over the text window and, on each Insert, finds the longest earlier match for the
 * string at pos, leaving its length in matchLen and its start in matchPos. Internal nodes 1 to D -
 * 1 come from a free list in next_, the roots are D + first byte, and a child numbered D or above
 * is a leaf named by its text position. The child of q for byte c sits in the doubly linked chain
 * headed at slot Hash(q, c), which other pairs can share; Child tells them apart by parent_.
 */
#pragma once
// A plain rendering of ar002's match finder, array for array as the published coder
// keeps it (children found through the chains of a hash entered at 2 * 8192 + node +
// 16 * byte, a lone child looked up by its byte). Slow, and written for clarity: the
// tests run it through the compressor's coding loop and compare with the fast finder.

#include <cstdint>
#include <cstring>

#include "compress/Lh5Format.h"

namespace fw::compress::test {

class ReferenceTrie {
public:
    static constexpr int D = lh5::kDicSize;
    static constexpr int kStart = D;
    static constexpr int kFirstFill = D + lh5::kMaxMatch;
    static constexpr int kNil = 0;
    // Flag bit kept beside a position in position_; readers mask it off with ~kPerc, and Insert
    // and Delete climb ancestors while it is set.
    static constexpr int kPerc = 0x8000;
    // With D = 8192, (D / 512 + 1) * 255 = 4335 = 255 + 16 * 255, so this is one past the largest
    // Hash(q, c), reached by root q = D + 255 and c = 255.
    static constexpr int kHashEnd = 3 * D + (D / 512 + 1) * 255 + 1;

    ReferenceTrie() {
        std::memset(text_, ' ', sizeof text_);
        std::memset(parent_, 0, sizeof parent_);
        std::memset(next_, 0, sizeof next_);
        std::memset(prev_, 0, sizeof prev_);
        std::memset(childCount_, 0, sizeof childCount_);
        for (int i = D; i < D + 256; ++i) {
            level_[i] = 1;
            position_[i] = kNil;
        }
        // Free list of internal nodes with avail_ = 1 at its head, ending at node D - 1, whose
        // next_ stays 0; slot 0 is kept as kNil.
        for (int i = 1; i < D - 1; ++i)
            next_[i] = static_cast<uint16_t>(i + 1);
    }

    uint8_t* Text() { return text_; }

    int pos = 0;
    int matchPos = 0;
    int matchLen = 0;

    void Insert() {
        int q, r;
        // A match of 4 or more from the last Insert means this position matches at least one byte
        // less from matchPos + 1, so the search starts at that leaf instead of at a root.
        if (matchLen >= 4) {
            --matchLen;
            r = (matchPos + 1) | D;
            // A leaf detached after a full-length match forwards through next_ to the position
            // that replaced it.
            while ((q = parent_[r]) == kNil)
                r = next_[r];
            while (level_[q] >= matchLen) {
                r = q;
                q = parent_[q];
            }
            int t = q;
            while (position_[t] & kPerc) {
                position_[t] = static_cast<uint16_t>(pos);
                t = parent_[t];
            }
            if (t < D) position_[t] = static_cast<uint16_t>(pos | kPerc);
        } else {
            q = text_[pos] + D;
            const int c = text_[pos + 1];
            // No child for the second byte: pos becomes a new leaf and matchLen = 1 reports no
            // match beyond one byte.
            if ((r = Child(q, c)) == kNil) {
                MakeChild(q, c, pos);
                matchLen = 1;
                return;
            }
            matchLen = 2;
        }
        for (;;) {
            int j;
            if (r >= D) {
                j = lh5::kMaxMatch;
                matchPos = r;
            } else {
                j = level_[r];
                matchPos = position_[r] & ~kPerc;
            }
            // A position at or past pos lies in the window's previous pass, so it is moved back by
            // D before its bytes are read.
            if (matchPos >= pos) matchPos -= D;
            while (matchLen < j) {
                if (text_[pos + matchLen] != text_[matchPos + matchLen]) {
                    // The bytes differ inside this edge: a new node at depth matchLen takes r's
                    // place, with r and pos below it.
                    Split(r);
                    return;
                }
                ++matchLen;
            }
            if (matchLen >= lh5::kMaxMatch) break;
            position_[r] = static_cast<uint16_t>(pos);
            q = r;
            if ((r = Child(q, text_[pos + matchLen])) == kNil) {
                MakeChild(q, text_[pos + matchLen], pos);
                return;
            }
            ++matchLen;
        }
        Replace(r, pos);
        parent_[pos] = static_cast<uint16_t>(q);
        parent_[r] = kNil;
        next_[r] = static_cast<uint16_t>(pos);
    }

    void Delete() {
        if (parent_[pos] == kNil) return;
        int r = prev_[pos], s = next_[pos];
        next_[r] = static_cast<uint16_t>(s);
        prev_[s] = static_cast<uint16_t>(r);
        r = parent_[pos];
        parent_[pos] = kNil;
        // Roots keep any number of children; an inner node is merged away once only one child is
        // left.
        if (r >= D || --childCount_[r] > 1) return;
        int t = position_[r] & ~kPerc;
        if (t >= pos) t -= D;
        s = t;
        int q = parent_[r], u;
        while ((u = position_[q]) & kPerc) {
            u &= ~kPerc;
            if (u >= pos) u -= D;
            if (u > s) s = u;
            position_[q] = static_cast<uint16_t>(s | D);
            q = parent_[q];
        }
        if (q < D) {
            if (u >= pos) u -= D;
            if (u > s) s = u;
            position_[q] = static_cast<uint16_t>(s | D | kPerc);
        }
        s = Child(r, text_[t + level_[r]]);
        t = prev_[s];
        u = next_[s];
        next_[t] = static_cast<uint16_t>(u);
        prev_[u] = static_cast<uint16_t>(t);
        Replace(r, s);
        parent_[s] = parent_[r];
        parent_[r] = kNil;
        next_[r] = static_cast<uint16_t>(avail_);
        avail_ = r;
    }

private:
    static int Hash(int q, int c) { return q + (c << 4) + 2 * D; }
    // Writing q into parent_[kNil] makes slot 0, where every chain ends, stop the walk, so a
    // missing child comes back as kNil.
    int Child(int q, int c) {
        int r = next_[Hash(q, c)];
        parent_[kNil] = static_cast<uint16_t>(q);
        while (parent_[r] != q)
            r = next_[r];
        return r;
    }
    void MakeChild(int q, int c, int r) {
        const int h = Hash(q, c), t = next_[h];
        next_[h] = static_cast<uint16_t>(r);
        next_[r] = static_cast<uint16_t>(t);
        prev_[t] = static_cast<uint16_t>(r);
        prev_[r] = static_cast<uint16_t>(h);
        parent_[r] = static_cast<uint16_t>(q);
        ++childCount_[q];
    }
    // `by` takes r's place in r's chain.
    void Replace(int r, int by) {
        int t = prev_[r];
        prev_[by] = static_cast<uint16_t>(t);
        next_[t] = static_cast<uint16_t>(by);
        t = next_[r];
        next_[by] = static_cast<uint16_t>(t);
        prev_[t] = static_cast<uint16_t>(by);
    }
    void Split(int old) {
        const int nw = avail_;
        avail_ = next_[nw];
        childCount_[nw] = 0;
        Replace(old, nw);
        parent_[nw] = parent_[old];
        level_[nw] = static_cast<uint8_t>(matchLen);
        position_[nw] = static_cast<uint16_t>(pos);
        MakeChild(nw, text_[matchPos + matchLen], old);
        MakeChild(nw, text_[pos + matchLen], pos);
    }

    int avail_ = 1;
    uint8_t level_[D + 256];
    uint8_t childCount_[D + 256];
    uint16_t position_[D + 256];
    uint16_t parent_[2 * D];
    uint16_t prev_[2 * D];
    uint16_t next_[kHashEnd];
    uint8_t text_[2 * D + lh5::kMaxMatch + 16];
};

} // namespace fw::compress::test
