#pragma once
// Building the static Huffman codes of one lh5 block the way the ar002 coder builds them,
// so that the compressor's code lengths (and thus its output) match the reference.

#include <cstdint>

namespace fw::compress::lh5 {

// Builds a code for the symbols 0..n-1 from their frequencies. `freq` has room for
// 2n - 1 entries: the entries from n on receive the frequencies of the internal nodes.
// Fills len[0..n) with code lengths (at most 16) and code[0..n) with canonical codes.
// Returns the root: when fewer than two symbols occur, that symbol (0 when none) with
// every length 0; otherwise an internal node n or above, whose frequency is the total.
int BuildHuffmanCode(int n, uint16_t* freq, uint8_t* len, uint16_t* code);

} // namespace fw::compress::lh5
