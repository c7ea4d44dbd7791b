#pragma once
// A plain LH5 expander for comparison: one symbol at a time, 16-bit table entries, a bit
// reader refilled before every symbol and every field, and the same refusals as the
// program's expander (incomplete or over-full codes, empty blocks, a match without a
// position code, more than 64 bits consumed past the end of the data). Slow and simple
// on purpose: the tests and the fuzzer hold the fast expander to its output and to its
// refusals.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "compress/Lh5Format.h"

namespace fw::compress::test::plain {

using namespace fw::compress::lh5;

class Expander {
public:
    Expander(const uint8_t* data, size_t n) : ptr_(data), end_(data + n) {}

    // The `size` bytes, or nothing when the stream is refused.
    std::optional<std::vector<uint8_t>> Run(uint32_t size) {
        std::vector<uint8_t> out;
        out.reserve(size);
        std::vector<uint8_t> window(kDicSize, ' ');
        size_t blockLeft = 0;
        while (out.size() < size) {
            if (blockLeft == 0) {
                blockLeft = Get(kBlockCountBits);
                if (blockLeft == 0 || !ReadSmallLengths(tTable_, kNumT, kCountBitsT, 3) ||
                    !ReadLiteralLengths() || !ReadSmallLengths(pTable_, kNumP, kCountBitsP, -1))
                    return std::nullopt;
            }
            --blockLeft;
            if (!Refill()) return std::nullopt;
            const unsigned c = Decode(cTable_);
            if (c >= unsigned(kNumC)) return std::nullopt;
            if (c < 256) {
                Put(out, window, static_cast<uint8_t>(c));
                continue;
            }
            const unsigned len = c - (256 - kThreshold);
            const unsigned j = Decode(pTable_);
            if (j >= unsigned(kNumP)) return std::nullopt;
            const unsigned dist = j >= 2 ? (1u << (j - 1)) + Take(int(j) - 1) + 1 : j + 1;
            for (unsigned i = 0; i < len; ++i)
                Put(out, window, window[(out.size() - dist) % kDicSize]);
        }
        out.resize(size); // the last match may run past the size
        if (failed_) return std::nullopt;
        return out;
    }

private:
    // Code lengths to (symbol, length) for every 16-bit prefix; symbol kNone when no code.
    static constexpr unsigned kNone = 1023;
    struct Table {
        std::vector<uint16_t> symbol = std::vector<uint16_t>(1 << 16, kNone);
        std::vector<uint8_t> length = std::vector<uint8_t>(1 << 16, 0);
    };

    static void Put(std::vector<uint8_t>& out, std::vector<uint8_t>& window, uint8_t b) {
        window[out.size() % kDicSize] = b;
        out.push_back(b);
    }

    // Whole bytes are added while at most 55 bits are held (at most 56 within the last
    // eight bytes), zeros past the end; more than 64 zero bits consumed is a refusal.
    bool Refill() {
        const int most = end_ - ptr_ >= 8 ? 55 : 56;
        while (avail_ <= most) {
            uint8_t b = 0;
            if (ptr_ < end_) {
                b = *ptr_++;
            } else {
                ++zeroBytes_;
                if (zeroBytes_ * 8 > uint64_t(avail_) + 8 + 64) {
                    failed_ = true;
                    return false;
                }
            }
            bits_ |= uint64_t(b) << (56 - avail_);
            avail_ += 8;
        }
        return true;
    }
    uint32_t Take(int n) {
        if (n == 0) return 0;
        const auto v = static_cast<uint32_t>(bits_ >> (64 - n));
        bits_ <<= n;
        avail_ -= n;
        return v;
    }
    uint32_t Get(int n) {
        if (avail_ < n && !Refill()) return 0;
        return Take(n);
    }
    unsigned Decode(const Table& t) {
        const auto i = static_cast<size_t>(bits_ >> 48);
        Take(t.length[i]);
        return t.symbol[i];
    }

    // Canonical codes, shortest first, by symbol within a length; false unless complete.
    static bool Build(Table& t, const uint8_t* lengths, int n) {
        uint32_t kraft = 0;
        for (int i = 0; i < n; ++i) {
            if (lengths[i] > kMaxCodeLength) return false;
            if (lengths[i]) kraft += 1u << (kMaxCodeLength - lengths[i]);
        }
        std::fill(t.symbol.begin(), t.symbol.end(), kNone);
        std::fill(t.length.begin(), t.length.end(), 0);
        if (kraft == 0) return true;
        if (kraft != 1u << kMaxCodeLength) return false;
        uint32_t next = 0;
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            for (int s = 0; s < n; ++s) {
                if (lengths[s] != len) continue;
                const uint32_t span = 1u << (kMaxCodeLength - len);
                for (uint32_t i = next; i < next + span; ++i) {
                    t.symbol[i] = static_cast<uint16_t>(s);
                    t.length[i] = static_cast<uint8_t>(len);
                }
                next += span;
            }
        }
        return true;
    }
    static void Fill(Table& t, unsigned symbol) {
        std::fill(t.symbol.begin(), t.symbol.end(), symbol);
        std::fill(t.length.begin(), t.length.end(), 0);
    }

    // The count of lengths that follow; 0 when a count of 0 and the one symbol after it
    // filled the table instead; -1 for a count or symbol out of range.
    int ReadCount(Table& t, int numSymbols, int countBits) {
        const int n = static_cast<int>(Get(countBits));
        if (n == 0) {
            const unsigned only = Get(countBits);
            if (only >= unsigned(numSymbols) || failed_) return -1;
            Fill(t, only);
            return 0;
        }
        return n > numSymbols ? -1 : n;
    }

    bool ReadSmallLengths(Table& t, int numSymbols, int countBits, int special) {
        const int n = ReadCount(t, numSymbols, countBits);
        if (n <= 0) return n == 0;
        uint8_t lengths[kNumT] = {};
        int i = 0;
        while (i < n) {
            if (!Refill()) return false;
            int len = static_cast<int>(Take(3));
            if (len == 7) {
                while (Take(1) == 1)
                    if (++len > kMaxCodeLength) return false;
            }
            lengths[i++] = static_cast<uint8_t>(len);
            if (i == special) i += static_cast<int>(Get(2));
        }
        return !failed_ && Build(t, lengths, numSymbols);
    }

    bool ReadLiteralLengths() {
        const int n = ReadCount(cTable_, kNumC, kCountBitsC);
        if (n <= 0) return n == 0;
        uint8_t lengths[kNumC] = {};
        int i = 0;
        while (i < n) {
            if (!Refill()) return false;
            const unsigned sym = Decode(tTable_);
            if (sym >= unsigned(kNumT)) return false;
            if (sym <= 2) {
                const int run = sym == 0   ? 1
                                : sym == 1 ? static_cast<int>(Get(4)) + 3
                                           : static_cast<int>(Get(kCountBitsC)) + 20;
                if (i + run > kNumC) return false;
                i += run;
            } else {
                lengths[i++] = static_cast<uint8_t>(sym - 2);
            }
        }
        return !failed_ && Build(cTable_, lengths, kNumC);
    }

    const uint8_t* ptr_;
    const uint8_t* end_;
    uint64_t bits_ = 0;
    int avail_ = 0;
    uint64_t zeroBytes_ = 0;
    bool failed_ = false;
    Table tTable_, pTable_, cTable_;
};

inline std::optional<std::vector<uint8_t>> Expand(const std::vector<uint8_t>& coded,
                                                  uint32_t size) {
    return Expander(coded.data(), coded.size()).Run(size);
}

} // namespace fw::compress::test::plain
