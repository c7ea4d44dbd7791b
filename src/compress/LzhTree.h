#pragma once
// LZHUF's adaptive Huffman tree over the 314 symbols: nodes kept in increasing frequency
// order (the sibling property), updated after every symbol and rebuilt with halved leaf
// frequencies once the root's frequency reaches 0x8000.

#include "compress/LzhParams.h"

#include <cstdint>
#include <cstring>

namespace fw::compress::lzh {

struct AdaptiveTree {
    // freq[kNodes] and the entries after it are sentinels above every real frequency.
    uint32_t freq[kNodes + 5];
    // Parent position of each node position; leaf s is entry kNodes + s.
    int32_t prnt[kNodes + kSymbols];
    // First child position of each node position, or kNodes + s for the leaf of symbol s.
    int32_t son[kNodes];
    // With `keepGrandchildren`: for an inner node x, grand[x][b] = son[son[x] + b], so
    // that a decoder goes down two levels per table look-up.
    int32_t grand[kNodes][2];
    bool keepGrandchildren = false;

    void Start() {
        for (int i = 0; i < kSymbols; ++i) {
            freq[i] = 1;
            son[i] = i + kNodes;
            prnt[i + kNodes] = i;
        }
        for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
            freq[j] = freq[i] + freq[i + 1];
            son[j] = i;
            prnt[i] = prnt[i + 1] = j;
        }
        for (int i = kNodes; i < kNodes + 5; ++i)
            freq[i] = 0xFFFF;
        prnt[kRoot] = 0;
        RegrandAll();
    }

    void Regrand(int x) {
        int y = son[x];
        if (y < kNodes) {
            grand[x][0] = son[y];
            grand[x][1] = son[y + 1];
        }
    }
    void RegrandAll() {
        if (!keepGrandchildren) return;
        for (int x = 0; x < kNodes; ++x)
            Regrand(x);
    }

    // The path of symbol `c` from the root: its bits in the top of the result, and their count.
    uint32_t Path(int c, int& length) const {
        uint32_t code = 0;
        int len = 0;
        int k = prnt[c + kNodes];
        do {
            code >>= 1;
            code |= static_cast<uint32_t>(k & 1) << 31;
            ++len;
        } while ((k = prnt[k]) != kRoot);
        length = len;
        return code;
    }

    void Update(int c) {
        if (freq[kRoot] == kMaxFreq) Rebuild();
        Climb(prnt[c + kNodes]);
    }

    // Update() for a symbol just decoded along `path`: the node positions from the
    // root's child down to the leaf's, `depth` of them. While no exchange moves a node,
    // the path gives the parents without waiting for each parent link.
    void UpdateAlong(int c, const int* path, int depth) {
        if (freq[kRoot] == kMaxFreq) {
            Rebuild();
            Climb(prnt[c + kNodes]);
            return;
        }
        for (int k = depth - 1; k >= 0; --k) {
            int node = path[k];
            uint32_t f = ++freq[node];
            if (f > freq[node + 1]) {
                Climb(prnt[Exchange(node, f)]);
                return;
            }
        }
        ++freq[kRoot];
    }

    // Increments the frequencies from node `c` up to the root, exchanging nodes where the
    // order would break.
    void Climb(int c) {
        do {
            uint32_t k = ++freq[c];
            if (k > freq[c + 1]) c = Exchange(c, k);
            c = prnt[c];
        } while (c != 0);
    }

    // Node `c` now has frequency k above its right neighbour: it changes places with the
    // last node whose frequency is still below k. Returns its new position.
    int Exchange(int c, uint32_t k) {
        int l = c + 1;
        while (k > freq[l + 4])
            l += 4;
        while (k > freq[l + 1])
            ++l;
        freq[c] = freq[l];
        freq[l] = k;
        int i = son[c];
        prnt[i] = l;
        if (i < kNodes) prnt[i + 1] = l;
        int j = son[l];
        son[l] = i;
        prnt[j] = c;
        if (j < kNodes) prnt[j + 1] = c;
        son[c] = j;
        if (keepGrandchildren) {
            Regrand(c);
            Regrand(l);
            Regrand(prnt[c]);
            Regrand(prnt[l]);
        }
        return l;
    }

    void Rebuild() {
        // Leaves to the front with frequency (f + 1) div 2, in their order.
        int j = 0;
        for (int i = 0; i < kNodes; ++i) {
            if (son[i] >= kNodes) {
                freq[j] = (freq[i] + 1) / 2;
                son[j] = son[i];
                ++j;
            }
        }
        // Pair consecutive nodes; each new node goes after the last node not above it.
        for (int i = 0, n = kSymbols; n < kNodes; i += 2, ++n) {
            uint32_t f = freq[i] + freq[i + 1];
            int k = n - 1;
            while (f < freq[k])
                --k;
            ++k;
            size_t moved = static_cast<size_t>(n - k);
            std::memmove(&freq[k + 1], &freq[k], moved * sizeof freq[0]);
            freq[k] = f;
            std::memmove(&son[k + 1], &son[k], moved * sizeof son[0]);
            son[k] = i;
        }
        for (int i = 0; i < kNodes; ++i) {
            int k = son[i];
            if (k >= kNodes)
                prnt[k] = i;
            else
                prnt[k] = prnt[k + 1] = i;
        }
        RegrandAll();
    }
};

} // namespace fw::compress::lzh
