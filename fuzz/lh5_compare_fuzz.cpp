// The LH5 expander against the plain one of the tests: for any raw stream and size, the
// in-memory expander (with each of its decoders) and the streaming expander (fed a few
// bytes at a time) give the plain expander's bytes, or refuse exactly where it refuses.
// Input: the size asked for (3 bytes, little-endian, at most 2^18 - 1), one byte for the
// streaming source's piece size, then the raw stream.
#include "../tests/compress/Lh5PlainExpander.h"
#include "compress/Error.h"
#include "compress/Lh5.h"
#include "compress/Lh5ExpandMemory.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using fw::compress::DecodeError;
using Bytes = std::vector<uint8_t>;

class PieceSource final : public fw::compress::ByteSource {
public:
    PieceSource(const Bytes& data, size_t piece) : data_(data), piece_(piece) {}
    size_t Read(uint8_t* dst, size_t max) override {
        const size_t n = std::min({max, piece_, data_.size() - pos_});
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), n, dst);
        pos_ += n;
        return n;
    }

private:
    const Bytes& data_;
    size_t piece_;
    size_t pos_ = 0;
};

class Collect final : public fw::compress::ByteSink {
public:
    void Write(const uint8_t* src, size_t n) override { bytes.insert(bytes.end(), src, src + n); }
    Bytes bytes;
};

std::optional<Bytes> InMemory(const Bytes& coded, uint32_t size) {
    Bytes out(size);
    try {
        fw::compress::Lh5ExpandInto(coded, out.data(), size);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
    return out;
}

std::optional<Bytes> Streamed(const Bytes& coded, uint32_t size, size_t piece) {
    PieceSource source(coded, piece);
    Collect sink;
    try {
        fw::compress::Lh5Expand(source, sink, size);
    } catch (const DecodeError&) {
        return std::nullopt;
    }
    return sink.bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint32_t asked = (data[0] | data[1] << 8 | data[2] << 16) & 0x3FFFF;
    const size_t piece = 1 + data[3];
    const Bytes coded(data + 4, data + size);
    const std::optional<Bytes> want = fw::compress::test::plain::Expand(coded, asked);
    for (bool baseline : {false, true}) {
        fw::compress::Lh5UseBaselineDecoder(baseline);
        if (InMemory(coded, asked) != want) __builtin_trap();
    }
    fw::compress::Lh5UseBaselineDecoder(false);
    if (Streamed(coded, asked, piece) != want) __builtin_trap();
    return 0;
}
