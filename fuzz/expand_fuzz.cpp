// Expansion of arbitrary stored items must end in the component's errors, never in a
// crash, a hang or an allocation of what a header merely claims. An input whose first
// byte has the top bit set is instead a raw coded stream for one coder: the low bits of
// that byte pick RLE, LZH or LH5, the next two bytes give the uncompressed size.
#include "compress/Error.h"
#include "compress/ItemCoder.h"
#include "compress/StreamHeader.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fw::compress;
    std::vector<uint8_t> item;
    if (size >= 3 && (data[0] & 0x80)) {
        static const char* tags[] = {"RLE", "LZH", "LH5"};
        StreamHeader h;
        const char* tag = tags[(data[0] & 0x7F) % 3];
        std::copy(tag, tag + 3, h.CompressID.begin());
        h.uncompressedSize = data[1] | data[2] << 8 | (data[0] & 0x40 ? 0x10000 : 0);
        auto raw = h.Encode();
        item.assign(raw.begin(), raw.end());
        item.insert(item.end(), data + 3, data + size);
    } else {
        item.assign(data, data + size);
    }
    ItemCoder compressor;
    try {
        std::vector<uint8_t> out = compressor.ExpandBytes(item);
        if (auto h = StreamHeader::Decode(item); h && item.size() > kHeaderSize) {
            // An accepted coded item holds exactly its size.
            if (h->Tag() != "NON" && h->Tag() != "CUS" &&
                out.size() != static_cast<size_t>(h->uncompressedSize))
                __builtin_trap();
        }
    } catch (const fw::compress::Error&) {
    }
    return 0;
}
