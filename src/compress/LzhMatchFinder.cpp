#include "compress/LzhMatchFinder.h"

#include <cstring>

namespace fw::compress::lzh {

namespace {
constexpr size_t kTextSize = kDictSize + kMaxMatch - 1 + 8; // 8 bytes of slack for word loads
}

MatchFinder::MatchFinder()
    : text_(new uint8_t[kTextSize]()), lson_(new int16_t[kDictSize + 1]),
      rson_(new int16_t[kDictSize + 1 + kRoots]), dad_(new int16_t[kDictSize + 1]),
      prefix_(new uint8_t[kDictSize + 1]) {
    Clear();
}

void MatchFinder::Clear() {
    for (int i = 0; i < kDictSize + 1 + kRoots; ++i)
        rson_[i] = kNil;
    for (int i = 0; i <= kDictSize; ++i) {
        lson_[i] = kNil;
        dad_[i] = kNil;
        prefix_[i] = 0;
    }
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
    const uint8_t* text = text_.get();
    const uint8_t* key = text + r;
    int p = RootOf(key);
    int i = 1;
    bool right = true;
    lson_[r] = rson_[r] = kNil;
    matchLength_ = 0;
    for (;;) {
        int q = right ? rson_[p] : lson_[p];
        if (q == kNil) {
            Hang(r, p, right);
            dad_[r] = static_cast<int16_t>(p);
            prefix_[r] = static_cast<uint8_t>(i);
            return;
        }
        int s = prefix_[q];
        if (s < i) {
            i = s;
            right = key[i] > text[q + i];
        } else if (s == i) {
            i = CommonFrom(r, q, i);
            if (i < kMaxMatch) right = key[i] > text[q + i];
        }
        if (i > kThreshold) {
            int c = ((r - q) & (kDictSize - 1)) - 1;
            if (i > matchLength_) {
                matchPosition_ = c;
                matchLength_ = i;
            } else if (i == matchLength_ && c < matchPosition_) {
                matchPosition_ = c;
            }
            if (i >= kMaxMatch) break;
        }
        p = q;
    }
    // r equals q over the whole look-ahead: r takes q's place and q leaves the tree.
    int q = right ? rson_[p] : lson_[p];
    dad_[r] = dad_[q];
    lson_[r] = lson_[q];
    rson_[r] = rson_[q];
    prefix_[r] = prefix_[q];
    dad_[lson_[q]] = static_cast<int16_t>(r);
    dad_[rson_[q]] = static_cast<int16_t>(r);
    ReplaceChild(dad_[q], q, r);
    dad_[q] = kNil;
}

void MatchFinder::Delete(int p) {
    if (dad_[p] == kNil) return;
    const int parent = dad_[p];
    const bool parentIsRoot = parent > kDictSize;
    int q;
    if (rson_[p] == kNil || lson_[p] == kNil) {
        // The only child (if any) moves up to its former grandparent.
        q = rson_[p] == kNil ? lson_[p] : rson_[p];
        if (q != kNil) {
            if (parentIsRoot) {
                prefix_[q] = 1;
            } else {
                int a = prefix_[q], b = prefix_[p];
                prefix_[q] =
                    static_cast<uint8_t>(a != b ? (a < b ? a : b) : CommonFrom(q, parent, a));
            }
        }
    } else {
        q = lson_[p];
        if (rson_[q] != kNil) {
            do {
                q = rson_[q];
            } while (rson_[q] != kNil);
            // q's left child moves up to q's parent.
            int up = dad_[q];
            int l = lson_[q];
            if (l != kNil) {
                int a = prefix_[l], b = prefix_[q];
                prefix_[l] = static_cast<uint8_t>(a != b ? (a < b ? a : b) : CommonFrom(l, up, a));
            }
            rson_[up] = static_cast<int16_t>(l);
            dad_[l] = static_cast<int16_t>(up);
            lson_[q] = lson_[p];
            dad_[lson_[p]] = static_cast<int16_t>(q);
            prefix_[lson_[p]] = static_cast<uint8_t>(CommonFrom(lson_[p], q, 1));
        }
        rson_[q] = rson_[p];
        dad_[rson_[p]] = static_cast<int16_t>(q);
        prefix_[rson_[p]] = static_cast<uint8_t>(CommonFrom(rson_[p], q, 1));
        prefix_[q] = static_cast<uint8_t>(parentIsRoot ? 1 : CommonFrom(q, parent, 1));
    }
    dad_[q] = static_cast<int16_t>(parent);
    ReplaceChild(parent, p, q);
    dad_[p] = kNil;
}

} // namespace fw::compress::lzh
