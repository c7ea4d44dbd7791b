// Expansion in pieces of stored items whose headers claim any size up to 2^31 - 1: an
// item is refused before anything is written when its claim is more than its coded bytes
// can stand for, never gives more than it claims, and is accepted only with exactly its
// claimed size and byte sum; expanded whole in memory (the viewer's road), a claim of up
// to 16 MiB gives the same outcome.
//
// Input: one byte of options, then the stored item (21-byte header and coded bytes). The
// low six bits of the options give the size of the pieces the source hands out (1 to 64
// bytes); with bit 7 set, the checksum is first set to the sum of what an expansion gives,
// so that items the fuzzer makes up can be accepted. Output past 16 MiB is not followed
// (the run stops there), which keeps each run short.
#include "compress/Checksum.h"
#include "compress/Error.h"
#include "compress/ExpansionBound.h"
#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "compress/StreamHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace fw::compress;
using Bytes = std::vector<uint8_t>;

constexpr uint64_t kFollowed = 16u << 20;

class PieceSource final : public ByteSource {
public:
    PieceSource(const Bytes& data, size_t piece) : data_(data), piece_(piece) {}
    size_t Read(uint8_t* dst, size_t max) override {
        const size_t n = std::min({max, piece_, data_.size() - pos_});
        std::memcpy(dst, data_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    const Bytes& data_;
    size_t piece_;
    size_t pos_ = 0;
};

struct Stop {};

class SumSink final : public ByteSink {
public:
    void Write(const uint8_t* src, size_t n) override {
        count += n;
        sum = AddByteSum(sum, src, n);
        if (count > kFollowed) throw Stop();
    }
    uint64_t count = 0;
    uint32_t sum = 0;
};

// "ok", "stop", or the refusal: "size" (a claim beyond the coded bytes) or "bad".
struct Outcome {
    std::string result;
    uint64_t count = 0;
    uint32_t sum = 0;
};

Outcome Expand(const Bytes& item, size_t piece) {
    PieceSource source(item, piece);
    SumSink sink;
    Outcome o;
    try {
        ItemCoder().ExpandItem(source, item.size(), sink);
        o.result = "ok";
    } catch (const Stop&) {
        o.result = "stop";
    } catch (const SizeBeyondDataError&) {
        o.result = "size";
    } catch (const fw::compress::Error&) {
        o.result = "bad";
    } catch (const std::runtime_error&) {
        o.result = "bad"; // an item that ends inside its header
    }
    o.count = sink.count;
    o.sum = sink.sum;
    return o;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + kHeaderSize) return 0;
    const size_t piece = 1 + (data[0] & 0x3F);
    Bytes item(data + 1, data + size);
    const std::optional<StreamHeader> header = StreamHeader::Decode(item);
    if (!header || header->archiveType != 0 || header->lock != 0) return 0;
    const std::optional<int> method = MethodFromTag(header->Tag());
    if (!method || (*method != kMethodRle && *method != kMethodLzh && *method != kMethodLh5))
        return 0;
    const int64_t claim = header->uncompressedSize;
    uint32_t checksum = static_cast<uint32_t>(header->checksum);
    const uint64_t coded = item.size() - kHeaderSize;

    Outcome first = Expand(item, piece);
    if ((data[0] & 0x80) && first.result == "bad" && first.count == uint64_t(claim)) {
        // Only the sum was wrong: with the sum of what came out, the same bytes are good.
        checksum = first.sum;
        for (int i = 0; i < 4; ++i)
            item[13 + i] = static_cast<uint8_t>(checksum >> (8 * i));
        const Outcome again = Expand(item, piece);
        Check(again.count == first.count && again.sum == first.sum);
        first = again;
    }
    const Outcome& o = first;
    const uint64_t most = MostExpandedSize(*method, coded);
    Check(o.count <= most);
    if (claim > 0 && uint64_t(claim) > most) Check(o.result == "size" && o.count == 0);
    if (o.result != "stop") Check(o.count <= uint64_t(std::max<int64_t>(claim, 0)));
    if (o.result == "ok") {
        Check(o.count == uint64_t(claim));
        Check(o.sum == checksum);
    }

    // The whole item in memory, for claims the viewer might meet.
    if (o.result != "stop" && claim <= (16 << 20)) {
        std::string whole;
        try {
            const Bytes out = ItemCoder().ExpandBytes(item);
            Check(out.size() == uint64_t(claim));
            whole = "ok";
        } catch (const SizeBeyondDataError&) {
            whole = "size";
        } catch (const fw::compress::Error&) {
            whole = "bad";
        }
        Check(whole == o.result);
    }
    return 0;
}
