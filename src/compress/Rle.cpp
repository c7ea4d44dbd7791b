#include "compress/Rle.h"

namespace fw::compress {

namespace {

constexpr size_t kChunk = 8192;

// Output gathered in a local block and handed on when nearly full.
class BlockWriter {
public:
    explicit BlockWriter(ByteSink& out) : out_(out) {}
    void Put(uint8_t b) {
        buf_[n_++] = b;
        if (n_ >= kChunk) Flush();
    }
    void Repeat(uint8_t b, unsigned count) {
        for (unsigned i = 0; i < count; ++i)
            buf_[n_++] = b;
        if (n_ >= kChunk) Flush();
    }
    void Flush() {
        if (n_) out_.Write(buf_, n_);
        n_ = 0;
    }

private:
    ByteSink& out_;
    uint8_t buf_[kChunk + 256];
    size_t n_ = 0;
};

} // namespace

void RleCompress(ByteSource& in, ByteSink& out) {
    BlockWriter w(out);
    uint8_t chunk[kChunk];
    uint8_t last = 0;
    unsigned count = 0;
    bool inRun = false;
    bool first = true;
    auto endRun = [&] {
        if (count <= 2) {
            w.Repeat(last, count - 1);
        } else {
            w.Put(kRleEscape);
            w.Put(static_cast<uint8_t>(count));
        }
    };
    auto literal = [&](uint8_t b) {
        w.Put(b);
        if (b == kRleEscape) w.Put(0);
    };
    while (size_t n = in.Read(chunk, kChunk)) {
        for (size_t i = 0; i < n; ++i) {
            uint8_t b = chunk[i];
            if (inRun) {
                if (b == last && count < 255) {
                    ++count;
                } else {
                    endRun();
                    last = b;
                    literal(b);
                    inRun = false;
                }
            } else {
                if (b == kRleEscape || b != last || first) {
                    literal(b);
                } else {
                    count = 2;
                    inRun = true;
                }
                last = b;
            }
            first = false;
        }
    }
    if (inRun) endRun();
    w.Flush();
}

void RleExpand(ByteSource& in, ByteSink& out) {
    BlockWriter w(out);
    uint8_t chunk[kChunk];
    size_t pos = 0, end = 0;
    auto next = [&](uint8_t& b) {
        if (pos == end) {
            end = in.Read(chunk, kChunk);
            pos = 0;
            if (!end) return false;
        }
        b = chunk[pos++];
        return true;
    };
    uint8_t last = 0;
    uint8_t a;
    while (next(a)) {
        if (a == kRleEscape) {
            uint8_t k = 0;
            if (!next(k)) k = 0;
            if (k == 0)
                w.Put(kRleEscape);
            else
                w.Repeat(last, k - 1u);
        } else {
            w.Put(a);
        }
        last = a;
    }
    w.Flush();
}

} // namespace fw::compress
