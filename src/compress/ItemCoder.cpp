#include "compress/ItemCoder.h"
#include "core/FormatLimits.h"

#include "compress/Checksum.h"
#include "compress/Error.h"
#include "compress/ExpansionBound.h"
#include "compress/Lh5ExpandMemory.h"
#include "compress/StreamHeader.h"
#include "compress/StreamIO.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fw::compress {

namespace {

constexpr int64_t kMaxItemSize = int64_t(kMaxFieldValue);
// The most bytes ItemPieces gives at once.
constexpr size_t kBufferSize = 8192;

// Most bytes a method's coded byte can stand for, to size an in-memory destination
// without trusting the header's claim; the destination still grows past it if needed.
int64_t ReserveRatio(int method) {
    switch (method) {
    case kMethodNone:
        return 1;
    case kMethodRle:
        return 128; // 0x94 255 after a literal
    case kMethodLzh:
        return 48; // a 60-byte match in 10 bits
    default:
        return 16;
    }
}

void ReadFully(ByteSource& source, uint8_t* dst, size_t n) {
    size_t got = 0;
    while (got < n) {
        size_t k = source.Read(dst + got, n - got);
        if (!k) throw StreamError("stored item ends inside its header");
        got += k;
    }
}

// Bytes already read from a source, then the rest of it.
class PrefixedSource final : public ByteSource {
public:
    PrefixedSource(std::span<const uint8_t> prefix, ByteSource& rest)
        : prefix_(prefix), rest_(rest) {}
    size_t Read(uint8_t* dst, size_t max) override {
        if (prefix_.empty()) return rest_.Read(dst, max);
        const size_t n = std::min(max, prefix_.size());
        std::copy_n(prefix_.begin(), n, dst);
        prefix_ = prefix_.subspan(n);
        return n;
    }

private:
    std::span<const uint8_t> prefix_;
    ByteSource& rest_;
};

void WriteHeader(Stream& dest, const StreamHeader& header) {
    auto bytes = header.Encode();
    dest.Write(bytes.data(), bytes.size());
}

// The common cases of expanding an item in memory, without the engine's streams: an
// item stored plain, and an lh5 item whose claimed size is within what its coded bytes
// can stand for, decoded straight into a destination of exactly that size. Errors and
// checks are those of ExpandStream; anything else takes the general road.
struct InMemory {
    enum Kind { General, Plain, Lh5 } kind = General;
    std::span<const uint8_t> coded; // Lh5: the coded bytes
    uint32_t size = 0;              // Lh5: the uncompressed size
    uint32_t checksum = 0;          // Lh5: the byte sum the header claims
};

InMemory PlanInMemory(std::span<const uint8_t> item) {
    InMemory plain;
    plain.kind = InMemory::Plain;
    if (item.size() <= kHeaderSize) return plain;
    const std::optional<StreamHeader> header = StreamHeader::Decode(item);
    if (!header) return plain;
    if (header->archiveType != 0) throw ArchiveTypeError();
    if (MethodFromTag(header->Tag()) != kMethodLh5) return {};
    if (header->lock > 0) throw LockedItemError();
    const std::span<const uint8_t> coded = item.subspan(kHeaderSize);
    const int64_t size = header->uncompressedSize;
    if (size < 0) throw ChecksumError();
    if (size > static_cast<int64_t>(coded.size()) * ReserveRatio(kMethodLh5)) return {};
    return {InMemory::Lh5, coded, static_cast<uint32_t>(size),
            static_cast<uint32_t>(header->checksum)};
}

// Decodes a planned lh5 item into `out` (room for plan.size bytes) and checks its sum.
void ExpandLh5(const InMemory& plan, uint8_t* out) {
    Lh5ExpandInto(plan.coded, out, plan.size);
    if (AddByteSumFast(0, out, plan.size) != plan.checksum) throw ChecksumError();
}

struct HeaderSizeReset {
    int& value;
    ~HeaderSizeReset() { value = 0; }
};

} // namespace

uint64_t ExpandedItemSize(std::span<const uint8_t> head, uint64_t itemSize) {
    if (itemSize <= kHeaderSize || head.size() < kHeaderSize) return itemSize;
    const std::optional<StreamHeader> header = StreamHeader::Decode(head);
    if (!header) return itemSize;
    if (MethodFromTag(header->Tag()) == kMethodNone) return itemSize - kHeaderSize;
    return uint64_t(std::max<int64_t>(header->uncompressedSize, 0));
}

void ItemCoder::CompressStream(Stream& dest, Stream& source, int method) {
    if (method < 0 || method >= kMethodCount)
        throw std::invalid_argument("unknown compression method " + std::to_string(method));
    HeaderSizeReset reset{headerSize_};
    if (method == kMethodCustom) method = kMethodNone; // no coder of its own: stored plain
    const uint64_t start = dest.Position();
    const int64_t size = static_cast<int64_t>(source.Size());
    // Items below the header's size, and sizes the header cannot hold, are stored plain.
    if (size < static_cast<int64_t>(kHeaderSize) || size > kMaxItemSize) method = kMethodNone;

    StreamHeader header;
    std::string tag(MethodTag(method));
    if (method != kMethodNone) {
        std::copy(tag.begin(), tag.end(), header.CompressID.begin());
        header.uncompressedSize = static_cast<int32_t>(size);
        WriteHeader(dest, header);
        headerSize_ = static_cast<int>(kHeaderSize);
    }

    StreamSource in(source);
    StreamSink out(dest);
    // A source that ends before its size (a file cut short meanwhile) would give an item
    // that cannot be read back.
    auto checkWhole = [size](const EngineResult& result) {
        if (result.inputCount != size) throw SourceEndedError(result.inputCount, size);
    };
    int32_t checksum = 0;
    try {
        EngineRun run;
        run.method = method;
        run.inputCount = size;
        run.budget = size - headerSize_;
        const EngineResult result = RunMethod(run, out, in);
        checkWhole(result);
        checksum = static_cast<int32_t>(result.checksum);
    } catch (const UnableToCompressError&) {
        // Coding would not pay for the header: store the bytes plain instead.
        headerSize_ = 0;
        source.Seek(0);
        dest.Seek(start);
        EngineRun run;
        run.method = kMethodNone;
        run.inputCount = size;
        run.budget = size;
        checkWhole(RunMethod(run, out, in));
        method = kMethodNone;
    }
    if (method == kMethodNone) return;

    const uint64_t end = dest.Position();
    dest.Seek(start);
    header.CompressID = {};
    std::copy_n(tag.begin(), std::min<size_t>(tag.size(), 3), header.CompressID.begin());
    header.checksum = checksum;
    WriteHeader(dest, header);
    dest.Seek(end);
}

void ItemCoder::ExpandStream(Stream& dest, Stream& source) {
    const uint64_t here = source.Position();
    const uint64_t total = source.Size();
    StreamSource in(source);
    StreamSink out(dest);
    ExpandItem(in, total > here ? total - here : 0, out);
}

void ItemCoder::ExpandItem(ByteSource& source, uint64_t itemSize, ByteSink& sink) {
    int64_t n = static_cast<int64_t>(std::min<uint64_t>(itemSize, INT64_MAX));

    EngineRun copy;
    copy.method = kMethodNone;
    copy.expanding = true;
    copy.budget = std::numeric_limits<int64_t>::max();
    if (n <= static_cast<int64_t>(kHeaderSize)) {
        // Too short to hold a header: the bytes themselves.
        copy.inputCount = n;
        sink.Reserve(static_cast<uint64_t>(n));
        RunMethod(copy, sink, source);
        return;
    }
    uint8_t raw[kHeaderSize];
    ReadFully(source, raw, kHeaderSize);
    auto header = StreamHeader::Decode(raw);
    if (!header) {
        // No header: the whole item is the bytes themselves.
        PrefixedSource whole(raw, source);
        copy.inputCount = n;
        sink.Reserve(static_cast<uint64_t>(n));
        RunMethod(copy, sink, whole);
        return;
    }
    if (header->archiveType != 0) throw ArchiveTypeError();
    const std::string tag = header->Tag();
    const std::optional<int> known = MethodFromTag(tag);
    if (!known) throw UnknownMethodError(tag);
    const int method = *known;
    n -= static_cast<int64_t>(kHeaderSize);
    if (header->lock > 0) throw LockedItemError();
    const int64_t size = header->uncompressedSize;
    if (size > 0 && static_cast<uint64_t>(size) > MostExpandedSize(method, uint64_t(n)))
        throw SizeBeyondDataError(size, uint64_t(n));

    if (method == kMethodCustom) {
        // No coder of its own: the item expands to nothing, its byte sum is 0.
        if (header->checksum != 0) throw ChecksumError();
        return;
    }
    const int64_t bound = method == kMethodNone ? n : std::max<int64_t>(size, 0);
    sink.Reserve(static_cast<uint64_t>(std::min(bound, n * ReserveRatio(method))));
    EngineRun run;
    run.method = method;
    run.expanding = true;
    run.inputCount = n;
    run.uncompressedSize = size;
    run.budget = kMaxItemSize;
    // The plain copy keeps whatever the item holds; every coder must give exactly the
    // uncompressed size.
    run.limitToSize = method != kMethodNone;
    const EngineResult result = RunMethod(run, sink, source);
    const uint32_t produced = result.checksum;
    const int64_t count = method == kMethodNone ? size : result.outputCount;
    const bool sumOk = produced == static_cast<uint32_t>(header->checksum) ||
                       (header->checksum == 0 && method == kMethodNone);
    if (!sumOk || count != size) throw ChecksumError();
}

std::vector<uint8_t> ItemCoder::ExpandBytes(std::span<const uint8_t> item) {
    const InMemory plan = PlanInMemory(item);
    if (plan.kind == InMemory::Plain) return std::vector<uint8_t>(item.begin(), item.end());
    if (plan.kind == InMemory::Lh5) {
        std::vector<uint8_t> out(plan.size);
        ExpandLh5(plan, out.data());
        return out;
    }
    std::vector<uint8_t> result;
    SpanStream source(item);
    VectorStream dest(result);
    ExpandStream(dest, source);
    return result;
}

ItemPieces::ItemPieces(ByteSource& source, uint64_t itemSize) : source_(source) {
    static_assert(sizeof head_ == kHeaderSize);
    left_ = itemSize;
    taken_ = true;
    if (itemSize <= kHeaderSize) return; // too short to hold a header: the bytes themselves
    ReadFully(source, head_, kHeaderSize);
    const std::optional<StreamHeader> header = StreamHeader::Decode(head_);
    if (!header) { // the whole item is the bytes themselves
        headLeft_ = kHeaderSize;
        return;
    }
    // The checks of PlanInMemory, in its order.
    if (header->archiveType != 0) throw ArchiveTypeError();
    taken_ = false;
    if (MethodFromTag(header->Tag()) != kMethodLh5) return;
    if (header->lock > 0) throw LockedItemError();
    const int64_t size = header->uncompressedSize;
    if (size < 0) throw ChecksumError();
    const uint64_t coded = itemSize - kHeaderSize;
    if (uint64_t(size) > coded * uint64_t(ReserveRatio(kMethodLh5))) return;
    taken_ = true;
    left_ = uint64_t(size);
    checksum_ = static_cast<uint32_t>(header->checksum);
    if (!left_ && checksum_) throw ChecksumError();
    if (left_) lh5_ = std::make_unique<Lh5Pieces>(source, static_cast<uint32_t>(size));
}

ItemPieces::~ItemPieces() = default;

std::span<const uint8_t> ItemPieces::Next(std::size_t want) {
    if (!taken_ || left_ == 0) return {};
    want = std::clamp<std::size_t>(want, 1, kBufferSize);
    if (lh5_) {
        const std::span<const uint8_t> piece = lh5_->Next(want);
        left_ -= std::min<uint64_t>(left_, piece.size());
        sum_ = AddByteSumFast(sum_, piece.data(), piece.size());
        if (left_ == 0 && sum_ != checksum_) throw ChecksumError();
        return piece;
    }
    if (headLeft_) {
        const std::size_t n = std::min(want, headLeft_);
        const std::span<const uint8_t> piece(head_ + kHeaderSize - headLeft_, n);
        headLeft_ -= n;
        left_ -= n;
        return piece;
    }
    if (!plain_) plain_ = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
    const auto n = static_cast<std::size_t>(std::min<uint64_t>(want, left_));
    ReadFully(source_, plain_.get(), n);
    left_ -= n;
    return {plain_.get(), n};
}

SharedBytes ItemCoder::ExpandShared(std::span<const uint8_t> item) {
    const InMemory plan = PlanInMemory(item);
    if (plan.kind == InMemory::Lh5) {
        // Every byte is written by the expander: no zeros first.
        std::shared_ptr<uint8_t[]> out = std::make_shared_for_overwrite<uint8_t[]>(plan.size);
        ExpandLh5(plan, out.get());
        return SharedBytes(std::move(out), plan.size);
    }
    return SharedBytes(ExpandBytes(item));
}

void ItemCoder::CompressBytes(std::span<const uint8_t> data, std::vector<uint8_t>& out,
                              int method) {
    SpanStream source(data);
    VectorStream dest(out, out.size());
    CompressStream(dest, source, method);
}

} // namespace fw::compress
