#pragma once
// An output being written (a ByteWriter: the eBook of a compile, the item file of pack and
// unpack) as the destination stream of the coder: what it writes goes to the output, and
// it may move back over what it wrote, to fill in an item's header once the item is coded,
// or to store the bytes plain after all.

#include "compress/Error.h"
#include "compress/Stream.h"
#include "core/ByteWriter.h"

namespace fw::compress {

class WriterStream final : public Stream {
public:
    explicit WriterStream(ByteWriter& out) : out_(out) {}
    size_t Read(uint8_t*, size_t) override {
        throw StreamError(out_.name() + ": an output being written is not read back");
    }
    void Write(const uint8_t* src, size_t n) override { out_.WriteBytes(src, n); }
    uint64_t Position() const override { return out_.position(); }
    void Seek(uint64_t position) override { out_.Seek(position); }
    uint64_t Size() const override { return out_.end(); }

private:
    ByteWriter& out_;
};

} // namespace fw::compress
