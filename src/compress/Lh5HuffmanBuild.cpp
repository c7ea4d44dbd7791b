#include "compress/Lh5HuffmanBuild.h"

#include <initializer_list>

#include "compress/Lh5Format.h"

namespace fw::compress::lh5 {

namespace {

constexpr int kMaxSymbols = kNumC;

// A binary min-heap of symbols and internal nodes, keyed by frequency, 1-based.
struct Heap {
    const uint16_t* freq;
    int item[kMaxSymbols + 1];
    int size = 0;

    // Sends the entry at index i down to its place. Between two children of equal
    // frequency the left one is taken; an entry stops above children of equal frequency.
    void SiftDown(int i) {
        int k = item[i];
        for (int j = 2 * i; j <= size; j = 2 * i) {
            if (j < size && freq[item[j]] > freq[item[j + 1]]) ++j;
            if (freq[k] <= freq[item[j]]) break;
            item[i] = item[j];
            i = j;
        }
        item[i] = k;
    }
};

} // namespace

int BuildHuffmanCode(int n, uint16_t* freq, uint8_t* len, uint16_t* code) {
    Heap heap;
    heap.freq = freq;
    heap.item[1] = 0;
    for (int i = 0; i < n; ++i) {
        len[i] = 0;
        code[i] = 0;
        if (freq[i]) heap.item[++heap.size] = i;
    }
    if (heap.size < 2) return heap.item[1];
    for (int i = heap.size / 2; i >= 1; --i)
        heap.SiftDown(i);

    // Join the two rarest entries until one is left; the real symbols are recorded in
    // the order they leave the heap, rarest first.
    int left[kMaxSymbols];
    int right[kMaxSymbols];
    int taken[kMaxSymbols];
    int numTaken = 0;
    int next = n;
    do {
        int a = heap.item[1];
        if (a < n) taken[numTaken++] = a;
        heap.item[1] = heap.item[heap.size--];
        heap.SiftDown(1);
        int b = heap.item[1];
        if (b < n) taken[numTaken++] = b;
        int k = next++;
        freq[k] = static_cast<uint16_t>(freq[a] + freq[b]);
        left[k - n] = a;
        right[k - n] = b;
        heap.item[1] = k;
        heap.SiftDown(1);
    } while (heap.size > 1);
    const int root = next - 1;

    // Depths of the leaves; children always have smaller numbers than their parent, so
    // one pass from the root down settles every depth. Depths past 16 count as 16.
    int depth[2 * kMaxSymbols];
    int lenCount[kMaxCodeLength + 1] = {};
    depth[root] = 0;
    for (int k = root; k >= n; --k) {
        int d = depth[k] + 1;
        for (int child : {left[k - n], right[k - n]}) {
            if (child >= n) {
                depth[child] = d;
            } else {
                ++lenCount[d < kMaxCodeLength ? d : kMaxCodeLength];
            }
        }
    }

    // Squeeze an over-full code: one 16-bit code fewer, and at the longest length below
    // 16 still in use one code fewer and two more one level deeper.
    uint32_t kraft = 0;
    for (int i = kMaxCodeLength; i > 0; --i)
        kraft += uint32_t(lenCount[i]) << (kMaxCodeLength - i);
    while (kraft != (1u << kMaxCodeLength)) {
        --lenCount[kMaxCodeLength];
        for (int i = kMaxCodeLength - 1; i > 0; --i) {
            if (lenCount[i] != 0) {
                --lenCount[i];
                lenCount[i + 1] += 2;
                break;
            }
        }
        --kraft;
    }

    // The rarest symbols receive the longest codes.
    int t = 0;
    for (int i = kMaxCodeLength; i > 0; --i) {
        for (int k = lenCount[i]; k > 0; --k)
            len[taken[t++]] = static_cast<uint8_t>(i);
    }

    // Canonical codes: by length, then by symbol.
    uint16_t start[kMaxCodeLength + 2];
    start[1] = 0;
    for (int i = 1; i <= kMaxCodeLength; ++i) {
        start[i + 1] = static_cast<uint16_t>((start[i] + lenCount[i]) << 1);
    }
    for (int i = 0; i < n; ++i) {
        if (len[i]) code[i] = start[len[i]]++;
    }
    return root;
}

} // namespace fw::compress::lh5
