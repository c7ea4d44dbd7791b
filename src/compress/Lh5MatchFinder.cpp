#include "compress/Lh5MatchFinder.h"

namespace fw::compress::lh5 {

MatchFinder::MatchFinder() {
    std::memset(text_, ' ', sizeof text_);
    std::memset(level_, 0, sizeof level_);
    std::memset(childCount_, 0, sizeof childCount_);
    std::memset(position_, 0, sizeof position_);
    std::memset(childXor_, 0, sizeof childXor_);
    std::memset(links_, 0, sizeof links_);
    std::memset(prevSlot_, 0, sizeof prevSlot_);
    for (int i = kDicSize; i < kDicSize + 256; ++i)
        level_[i] = 1;
    for (int i = 1; i < kDicSize - 1; ++i)
        Next(i) = static_cast<uint16_t>(i + 1);
}

void MatchFinder::LinkChild(int q, int c, int r) {
    const int h = HeadSlot(Bucket(q, c));
    const int t = links_[h];
    links_[h] = static_cast<uint16_t>(r);
    Next(r) = static_cast<uint16_t>(t);
    prevSlot_[t] = static_cast<uint16_t>(NextSlot(r)); // slot kNil takes the writes
    prevSlot_[r] = static_cast<uint16_t>(h);
    Parent(r) = static_cast<uint16_t>(q);
}

void MatchFinder::MakeChild(int q, int c, int r) {
    LinkChild(q, c, r);
    ++childCount_[q];
    childXor_[q] ^= static_cast<uint16_t>(r);
}

void MatchFinder::TakeChainPlace(int r, int by) {
    const int p = prevSlot_[r];
    const int n = Next(r);
    prevSlot_[by] = static_cast<uint16_t>(p);
    Next(by) = static_cast<uint16_t>(n);
    links_[p] = static_cast<uint16_t>(by);
    prevSlot_[n] = static_cast<uint16_t>(NextSlot(by));
}

void MatchFinder::Unlink(int r) {
    const int p = prevSlot_[r];
    const int n = Next(r);
    links_[p] = static_cast<uint16_t>(n);
    prevSlot_[n] = static_cast<uint16_t>(p);
}

int MatchFinder::MatchLength(int a, int b, int from, int limit) const {
    int i = from;
    while (i < limit) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, text_ + a + i, 8);
        std::memcpy(&y, text_ + b + i, 8);
        if (const uint64_t d = x ^ y) {
            i += __builtin_ctzll(d) >> 3;
            return i < limit ? i : limit;
        }
        i += 8;
    }
    return limit;
}

// A new internal node at depth `len` takes `old`'s place; `old` (whose string is at
// `oldPos`) and the new string at `p` become its children.
void MatchFinder::Split(int old, int len, int oldPos, int p) {
    const int nw = avail_;
    avail_ = Next(nw);
    TakeChainPlace(old, nw);
    const int up = Parent(old);
    Parent(nw) = static_cast<uint16_t>(up);
    childXor_[up] ^= static_cast<uint16_t>(old ^ nw);
    position_[nw] = static_cast<uint16_t>(p);
    level_[nw] = static_cast<uint8_t>(len);
    childCount_[nw] = 2;
    childXor_[nw] = static_cast<uint16_t>(old ^ p);
    LinkChild(nw, text_[oldPos + len], old);
    LinkChild(nw, text_[p + len], p);
}

// Works on copies of the members: stores to the byte arrays could otherwise alias them.
void MatchFinder::Insert() {
    const int p = pos;
    int len = matchLen;
    int mpos = matchPos;
    int q;
    int r;
    if (len >= 4) {
        // The string here shares len - 1 bytes with the one after the last match: climb
        // from that string's leaf to the deepest node above that depth, and let the
        // recorded positions there (lazily) learn the new string.
        --len;
        r = (mpos + 1) | kDicSize;
        while ((q = Parent(r)) == kNil)
            r = Next(r);
        while (level_[q] >= len) {
            r = q;
            q = Parent(q);
        }
        int t = q;
        int u;
        while ((u = position_[t]) & kPercFlag) {
            position_[t] = static_cast<uint16_t>(p);
            t = Parent(t);
        }
        // A root keeps its position (rewritten unchanged: no branch).
        position_[t] = static_cast<uint16_t>(t < kDicSize ? p | kPercFlag : u);
    } else {
        q = text_[p] + kDicSize;
        const int c = text_[p + 1];
        r = Child(q, c);
        if (r == kNil) {
            MakeChild(q, c, p);
            matchLen = 1;
            return;
        }
        len = 2;
    }
    for (;;) {
        // A leaf reads node 0's fields and keeps its own number and full length.
        const bool leaf = r >= kDicSize;
        const int at = leaf ? 0 : r;
        const int lv = level_[at];
        const int ps = position_[at] & ~kPercFlag;
        int j = leaf ? kMaxMatch : lv;
        mpos = leaf ? r : ps;
        mpos -= mpos >= p ? kDicSize : 0;
        if (len < j) {
            const int m = MatchLength(p, mpos, len, j);
            if (m < j) {
                matchLen = m;
                matchPos = mpos;
                Split(r, m, mpos, p);
                return;
            }
            len = j;
        }
        if (len >= kMaxMatch) break;
        position_[r] = static_cast<uint16_t>(p);
        q = r;
        const int c = text_[p + len];
        r = Child(q, c);
        if (r == kNil) {
            matchLen = len;
            matchPos = mpos;
            MakeChild(q, c, p);
            return;
        }
        ++len;
    }
    matchLen = len;
    matchPos = mpos;
    // A full-length match: the new string takes the old leaf's place, and the old leaf
    // points to the one that replaced it.
    TakeChainPlace(r, p);
    Parent(p) = static_cast<uint16_t>(q);
    childXor_[q] ^= static_cast<uint16_t>(r ^ p);
    Parent(r) = kNil;
    Next(r) = static_cast<uint16_t>(p);
}

void MatchFinder::Delete() {
    const int p = pos;
    // The insertion that follows starts from the leaf after the last match or from a
    // root's chain: fetch its first link while the deletion waits for its own.
    if (matchLen >= 4)
        __builtin_prefetch(&links_[2 * ((matchPos + 1) | kDicSize)]);
    else
        __builtin_prefetch(&links_[HeadSlot(Bucket(text_[p] + kDicSize, text_[p + 1]))]);
    const int r = Parent(p);
    if (r == kNil) return;
    Unlink(p);
    Parent(p) = kNil;
    if (r >= kDicSize) return;
    childXor_[r] ^= static_cast<uint16_t>(p);
    if (--childCount_[r] > 1) return;

    // r is left with one child, which takes its place. First r's recorded position moves
    // up to the ancestors that are still waiting for an update.
    int t = position_[r] & ~kPercFlag;
    if (t >= p) t -= kDicSize;
    int s = t;
    int q = Parent(r);
    int u;
    while ((u = position_[q]) & kPercFlag) {
        u &= ~kPercFlag;
        if (u >= p) u -= kDicSize;
        if (u > s) s = u;
        position_[q] = static_cast<uint16_t>(s | kDicSize);
        q = Parent(q);
    }
    {
        int v = u - (u >= p ? kDicSize : 0);
        v = v > s ? v : s;
        position_[q] = static_cast<uint16_t>(q < kDicSize ? v | kDicSize | kPercFlag : u);
    }
    const int only = childXor_[r];
    Unlink(only);
    TakeChainPlace(r, only);
    const int up = Parent(r);
    Parent(only) = static_cast<uint16_t>(up);
    childXor_[up] ^= static_cast<uint16_t>(r ^ only);
    Parent(r) = kNil;
    Next(r) = static_cast<uint16_t>(avail_);
    avail_ = r;
}

} // namespace fw::compress::lh5
