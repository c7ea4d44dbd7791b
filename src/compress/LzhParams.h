#pragma once
// Parameters of the LZH format and the fixed code of a match position's upper six bits.

#include <array>
#include <cstdint>

namespace fw::compress::lzh {

inline constexpr int kDictSize = 4096;                        // N
inline constexpr int kMaxMatch = 60;                          // F
inline constexpr int kThreshold = 2;                          // longer matches are coded as matches
inline constexpr int kSymbols = 256 - kThreshold + kMaxMatch; // 314
inline constexpr int kNodes = 2 * kSymbols - 1;               // 627
inline constexpr int kRoot = kNodes - 1;                      // 626
inline constexpr unsigned kMaxFreq = 0x8000;
inline constexpr int kFirstPosition = kDictSize - kMaxMatch; // 4036: writing starts here

// Code lengths 3, 4, 5, 6, 7, 8 for 1, 3, 8, 12, 24 and 16 values, codes canonical.
struct PositionCode {
    std::array<uint8_t, 64> length{};
    std::array<uint8_t, 64> code{};      // right-aligned, `length` bits
    std::array<uint8_t, 256> upperOf{};  // by the next 8 bits: the upper six bits' value
    std::array<uint8_t, 256> lengthOf{}; // and the length of their code
};

constexpr PositionCode MakePositionCode() {
    PositionCode t;
    constexpr int counts[] = {1, 3, 8, 12, 24, 16};
    int v = 0;
    unsigned code = 0;
    for (int k = 0; k < 6; ++k) {
        int len = 3 + k;
        for (int j = 0; j < counts[k]; ++j, ++v, ++code) {
            t.length[v] = static_cast<uint8_t>(len);
            t.code[v] = static_cast<uint8_t>(code);
            unsigned first = code << (8 - len);
            for (unsigned i = 0; i < (1u << (8 - len)); ++i) {
                t.upperOf[first + i] = static_cast<uint8_t>(v);
                t.lengthOf[first + i] = static_cast<uint8_t>(len);
            }
        }
        code <<= 1;
    }
    return t;
}

inline constexpr PositionCode kPositionCode = MakePositionCode();

} // namespace fw::compress::lzh
