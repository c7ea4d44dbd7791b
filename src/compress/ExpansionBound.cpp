#include "compress/ExpansionBound.h"

#include "compress/Lh5BitReader.h"
#include "compress/Lh5Format.h"
#include "compress/LzhParams.h"
#include "compress/Methods.h"

#include <limits>

namespace fw::compress {

namespace {

constexpr uint64_t kNoBound = std::numeric_limits<uint64_t>::max();

// RLE: a coded byte stands for itself; the two bytes of an escape with a count stand for
// at most 254 repeats.
constexpr uint64_t kRleBytesPerCodedByte = 127;

// LZH: every symbol's code takes at least one bit (the root of the tree has two
// children), and a match's position at least nine (three for its upper six bits, then
// the lower six as they are): the longest match, 60 bytes, takes ten bits or more. Every
// bit the expander decodes lies inside the coded bytes, which end with the padded last
// byte.
constexpr uint64_t kLzhBytesPerCodedByte = 8 * lzh::kMaxMatch / 10;

// LH5: a block stands for at most 65535 symbols of at most 256 bytes, and its header
// takes at least 40 bits: the 16-bit symbol count, a code-length table of one length
// (5 + 3 bits), the 9-bit literal/length count and a position table of one length
// (4 + 3 bits). The reader supplies a few zero bytes past the end.
constexpr uint64_t kLh5MinBlockBits =
    lh5::kBlockCountBits + (lh5::kCountBitsT + 3) + lh5::kCountBitsC + (lh5::kCountBitsP + 3);
constexpr uint64_t kLh5MostPerBlock = 65535ull * lh5::kMaxMatch;

} // namespace

uint64_t MostExpandedSize(int method, uint64_t coded) {
    // Items are at most 2^31 - 1 bytes long: no product below overflows.
    switch (method) {
    case kMethodRle:
        return coded * kRleBytesPerCodedByte;
    case kMethodLzh:
        return coded * kLzhBytesPerCodedByte;
    case kMethodLh5: {
        const uint64_t bits = 8 * (coded + lh5::BitReader::kMostZeroBytes);
        return (bits + kLh5MinBlockBits - 1) / kLh5MinBlockBits * kLh5MostPerBlock;
    }
    default:
        return kNoBound;
    }
}

} // namespace fw::compress
