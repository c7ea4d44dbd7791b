/*
 * Encode lays out the header at fixed offsets: the magic at bytes 0 to 4, the tag at 5 to 7, the
 * size at 8, the type byte at 12, the checksum at 13 and the lock at 17. Decode reads the same
 * offsets back.
 */
#include "compress/StreamHeader.h"

#include <algorithm>

namespace fw::compress {

namespace {
void PutI32(uint8_t* p, int32_t value) {
    // The shifts work on the unsigned copy, so a negative value keeps its bit pattern. GetI32
    // turns it back into the signed value.
    auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

int32_t GetI32(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}
} // namespace

std::array<uint8_t, kHeaderSize> StreamHeader::Encode() const {
    std::array<uint8_t, kHeaderSize> out{};
    std::copy(kHeaderMagic.begin(), kHeaderMagic.end(), out.begin());
    for (int i = 0; i < 3; ++i)
        out[5 + i] = static_cast<uint8_t>(CompressID[i]);
    PutI32(&out[8], uncompressedSize);
    out[12] = archiveType;
    PutI32(&out[13], checksum);
    PutI32(&out[17], lock);
    return out;
}

std::optional<StreamHeader> StreamHeader::Decode(std::span<const uint8_t> bytes) {
    // The length is checked before any offset is read. Only the magic is checked; the tag and the
    // other fields are taken as they stand.
    if (bytes.size() < kHeaderSize ||
        !std::equal(kHeaderMagic.begin(), kHeaderMagic.end(), bytes.begin()))
        return std::nullopt;
    StreamHeader h;
    for (int i = 0; i < 3; ++i)
        h.CompressID[i] = static_cast<char>(bytes[5 + i]);
    h.uncompressedSize = GetI32(&bytes[8]);
    h.archiveType = bytes[12];
    h.checksum = GetI32(&bytes[13]);
    h.lock = GetI32(&bytes[17]);
    return h;
}

} // namespace fw::compress
