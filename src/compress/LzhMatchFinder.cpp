#include "compress/LzhMatchFinder.h"

#include <cstring>

namespace fw::compress::lzh {

namespace {
constexpr size_t kTextSize = kDictSize + kMaxMatch - 1 + 8; // 8 bytes of slack for word loads
}

MatchFinder::MatchFinder()
    : text_(new uint8_t[kTextSize]()), nodes_(new Node[kDictSize + 1 + kRoots]) {
    Clear();
}

void MatchFinder::Clear() {
    lastReplaced_ = -1;
    for (int i = 0; i < kDictSize + 1 + kRoots; ++i)
        nodes_[i] = Node{kNil, kNil, kNil, 0, 0};
}

int MatchFinder::CommonFrom(int a, int b, int from) const {
    const uint8_t* x = text_.get() + a;
    const uint8_t* y = text_.get() + b;
    int i = from;
    while (i + 8 <= kMaxMatch) {
        uint64_t u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v) return i + __builtin_ctzll(u ^ v) / 8;
        i += 8;
    }
    while (i < kMaxMatch && x[i] == y[i])
        ++i;
    return i;
}

void MatchFinder::Insert(int r) {
    const uint8_t* const text = text_.get();
    Node* const nodes = nodes_.get();
    const uint8_t* const key = text + r;
    // The string one after the one the previous string replaced often equals this one.
    // An equal string is unique in the tree and is where every search for this one ends,
    // with it as the match, so r can take its place without walking down.
    if (lastReplaced_ >= 0) {
        int q = (lastReplaced_ + 1) & (kDictSize - 1);
        if (nodes[q].dad != kNil && CommonFrom(r, q, 0) == kMaxMatch) {
            matchLength_ = kMaxMatch;
            matchPosition_ = ((r - q) & (kDictSize - 1)) - 1;
            Replace(q, r);
            return;
        }
    }
    lastReplaced_ = -1;
    int p = RootOf(key);
    int i = 1;
    bool right = true;
    nodes[r].left = nodes[r].right = kNil;
    int bestLength = 0, bestPosition = matchPosition_;
    int q;
    for (;;) {
        q = right ? nodes[p].right : nodes[p].left;
        if (q == kNil) {
            (right ? nodes[p].right : nodes[p].left) = static_cast<int16_t>(r);
            nodes[r].dad = static_cast<int16_t>(p);
            nodes[r].prefix = static_cast<uint8_t>(i);
            matchLength_ = bestLength;
            matchPosition_ = bestPosition;
            return;
        }
        int s = nodes[q].prefix;
        if (s < i) {
            // q leaves its parent before the new string does: they differ at byte s.
            i = s;
            right = key[i] > text[q + i];
        } else if (s == i) {
            const uint8_t* other = text + q;
            for (;;) {
                if (i + 8 > kMaxMatch) {
                    while (i < kMaxMatch && key[i] == other[i])
                        ++i;
                    break;
                }
                uint64_t u, v;
                std::memcpy(&u, key + i, 8);
                std::memcpy(&v, other + i, 8);
                if (u != v) {
                    i += __builtin_ctzll(u ^ v) >> 3;
                    break;
                }
                i += 8;
            }
            if (i < kMaxMatch) right = key[i] > other[i];
        }
        if (i > kThreshold) {
            int c = ((r - q) & (kDictSize - 1)) - 1;
            if (i > bestLength) {
                bestPosition = c;
                bestLength = i;
            } else if (i == bestLength && c < bestPosition) {
                bestPosition = c;
            }
            if (i >= kMaxMatch) break;
        }
        p = q;
    }
    matchLength_ = bestLength;
    matchPosition_ = bestPosition;
    Replace(q, r);
}

void MatchFinder::Replace(int q, int r) {
    // r equals q over the whole look-ahead: r takes q's place and q leaves the tree.
    Node* const nodes = nodes_.get();
    Node& old = nodes[q];
    nodes[r] = old;
    nodes[old.left].dad = static_cast<int16_t>(r);
    nodes[old.right].dad = static_cast<int16_t>(r);
    ReplaceChild(old.dad, q, r);
    old.dad = kNil;
    lastReplaced_ = q;
}

void MatchFinder::Delete(int p) {
    Node* const nodes = nodes_.get();
    if (nodes[p].dad == kNil) return;
    const int parent = nodes[p].dad;
    const bool parentIsRoot = parent > kDictSize;
    int q;
    if (nodes[p].right == kNil || nodes[p].left == kNil) {
        // The only child (if any) moves up to its former grandparent.
        q = nodes[p].right == kNil ? nodes[p].left : nodes[p].right;
        if (q != kNil) {
            if (parentIsRoot) {
                nodes[q].prefix = 1;
            } else {
                int a = nodes[q].prefix, b = nodes[p].prefix;
                nodes[q].prefix =
                    static_cast<uint8_t>(a != b ? (a < b ? a : b) : CommonFrom(q, parent, a));
            }
        }
    } else {
        q = nodes[p].left;
        if (nodes[q].right != kNil) {
            do {
                q = nodes[q].right;
            } while (nodes[q].right != kNil);
            // q's left child moves up to q's parent.
            int up = nodes[q].dad;
            int l = nodes[q].left;
            if (l != kNil) {
                int a = nodes[l].prefix, b = nodes[q].prefix;
                nodes[l].prefix =
                    static_cast<uint8_t>(a != b ? (a < b ? a : b) : CommonFrom(l, up, a));
            }
            nodes[up].right = static_cast<int16_t>(l);
            nodes[l].dad = static_cast<int16_t>(up);
            int left = nodes[p].left;
            nodes[q].left = static_cast<int16_t>(left);
            nodes[left].dad = static_cast<int16_t>(q);
            nodes[left].prefix = static_cast<uint8_t>(CommonFrom(left, q, 1));
        }
        int right = nodes[p].right;
        nodes[q].right = static_cast<int16_t>(right);
        nodes[right].dad = static_cast<int16_t>(q);
        nodes[right].prefix = static_cast<uint8_t>(CommonFrom(right, q, 1));
        nodes[q].prefix = static_cast<uint8_t>(parentIsRoot ? 1 : CommonFrom(q, parent, 1));
    }
    nodes[q].dad = static_cast<int16_t>(parent);
    ReplaceChild(parent, p, q);
    nodes[p].dad = kNil;
}

} // namespace fw::compress::lzh
