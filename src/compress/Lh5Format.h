#pragma once
// Constants of the lh5 bit stream, shared by the compressor and the expander.

#include <cstdint>

namespace fw::compress::lh5 {

inline constexpr int kDicBits = 13;
inline constexpr int kDicSize = 1 << kDicBits; // 8192-byte dictionary
inline constexpr int kMaxMatch = 256;          // longest match
inline constexpr int kThreshold = 3;           // shortest match

// Literal/length symbols: 0..255 bytes, 256 + k a match of length k + 3.
inline constexpr int kNumC = 256 + kMaxMatch + 1 - kThreshold; // 510
// Position symbols: the bit length of the distance minus one.
inline constexpr int kNumP = kDicBits + 1; // 14
// Code-length symbols used to send the literal/length code lengths.
inline constexpr int kNumT = 16 + 3; // 19

inline constexpr int kCountBitsC = 9;
inline constexpr int kCountBitsP = 4;
inline constexpr int kCountBitsT = 5;
inline constexpr int kMaxCodeLength = 16;

// Every block starts with a 16-bit count of its literal/length symbols.
inline constexpr int kBlockCountBits = 16;

} // namespace fw::compress::lh5
