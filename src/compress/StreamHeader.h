#pragma once
// The 21-byte header in front of every coded stored item, little-endian and packed:
// magic "SPIS" 0x1A, the three-letter method tag, uncompressed size, archive type,
// byte-sum checksum and lock field.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fw::compress {

inline constexpr size_t kHeaderSize = 21;
inline constexpr std::array<uint8_t, 5> kHeaderMagic = {'S', 'P', 'I', 'S', 0x1A};

struct StreamHeader {
    std::array<char, 3> CompressID{};
    int32_t uncompressedSize = 0;
    uint8_t archiveType = 0; // 0: a single stream; anything else is the multi-file type
    int32_t checksum = 0;
    int32_t lock = 0;

    std::string Tag() const { return std::string(CompressID.data(), CompressID.size()); }
    std::array<uint8_t, kHeaderSize> Encode() const;
    // The header in `bytes` (at least 21 of them), or nothing when the magic is missing.
    static std::optional<StreamHeader> Decode(std::span<const uint8_t> bytes);
};

} // namespace fw::compress
