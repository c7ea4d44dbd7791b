#include "compress/Engine.h"

#include "compress/Checksum.h"
#include "compress/Error.h"
#include "compress/Lh5.h"
#include "compress/Lzh.h"
#include "compress/Rle.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace fw::compress {

namespace {

constexpr size_t kBufferSize = 8192;

// Bytes an expander may still hand on after the engine's source has reported the end of
// the coded bytes, or -1 for none needed. The LZH expander decodes the zeros past the end
// for as long as it is asked to: it may still hand on its 64 KB output block and what the
// few bits it holds then can stand for (it reads in blocks of its own and asks for the
// next only when the last is used up). The RLE expander stops with its input. The LH5
// expander reads up to 8 KB ahead, which may stand for gigabytes, and its own reader
// refuses to decode more than a few bytes of zeros past the end.
int64_t TailAllowance(int method) {
    return method == 2 ? 256 * 1024 : -1;
}

class EngineSource final : public ByteSource {
public:
    EngineSource(ByteSource& source, int64_t count)
        : source_(source), buffer_(new uint8_t[kBufferSize]), remaining_(count) {}

    size_t Read(uint8_t* dst, size_t max) override {
        if (pos_ == end_ && !Refill()) return 0;
        size_t n = std::min(max, end_ - pos_);
        std::memcpy(dst, buffer_.get() + pos_, n);
        sum_ = AddByteSum(sum_, dst, n);
        pos_ += n;
        return n;
    }

    uint32_t Sum() const { return sum_; }
    int64_t Fetched() const { return total_; }
    bool EndReached() const { return endOfInput_; }

private:
    bool Refill() {
        endOfInput_ = true;
        if (remaining_ <= 0) return false;
        if (static_cast<int64_t>(request_) > remaining_) request_ = static_cast<size_t>(remaining_);
        size_t got = 0;
        while (got < request_) { // a stream may give less than asked before its end
            size_t n = source_.Read(buffer_.get() + got, request_ - got);
            if (!n) break;
            got += n;
        }
        remaining_ -= static_cast<int64_t>(got);
        total_ += static_cast<int64_t>(got);
        if (!got) {
            remaining_ = 0;
            return false;
        }
        pos_ = 0;
        end_ = got;
        endOfInput_ = false;
        return true;
    }

    ByteSource& source_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t pos_ = 0, end_ = 0;
    int64_t remaining_;
    size_t request_ = kBufferSize;
    int64_t total_ = 0; // every byte fetched
    uint32_t sum_ = 0;
    bool endOfInput_ = false;
};

class EngineSink final : public ByteSink {
public:
    EngineSink(ByteSink& dest, const EngineRun& run, const EngineSource& source)
        : dest_(dest), buffer_(new uint8_t[kBufferSize]), budget_(run.budget), source_(source) {
        if (run.limitToSize) {
            limit_ = std::max<int64_t>(run.uncompressedSize, 0);
            tail_ = TailAllowance(run.method);
        }
    }

    void Write(const uint8_t* src, size_t n) override {
        if (static_cast<int64_t>(n) > budget_) throw UnableToCompressError();
        if (limit_ >= 0) CheckLimit(src, n);
        budget_ -= static_cast<int64_t>(n);
        Put(src, n);
    }

    void Flush() {
        if (!pos_) return;
        size_t n = pos_;
        pos_ = 0;
        dest_.Write(buffer_.get(), n);
    }

    uint32_t Sum() const { return sum_; }
    int64_t Count() const { return count_; }

private:
    void Put(const uint8_t* src, size_t n) {
        sum_ = AddByteSum(sum_, src, n);
        count_ += static_cast<int64_t>(n);
        while (n) {
            if (pos_ == kBufferSize) Flush();
            size_t k = std::min(n, kBufferSize - pos_);
            std::memcpy(buffer_.get() + pos_, src, k);
            pos_ += k;
            src += k;
            n -= k;
        }
    }

    // Output beyond the uncompressed size, or long after the coded bytes ended, cannot
    // be the item's data: the bytes up to the limit are kept and the item is refused.
    void CheckLimit(const uint8_t* src, size_t n) {
        int64_t allowed = limit_ - count_;
        if (tail_ >= 0 && source_.EndReached()) {
            if (tailStart_ < 0) tailStart_ = count_;
            allowed = std::min(allowed, tailStart_ + tail_ - count_);
        }
        if (static_cast<int64_t>(n) <= allowed) return;
        Put(src, static_cast<size_t>(std::max<int64_t>(allowed, 0)));
        throw ChecksumError();
    }

    ByteSink& dest_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t pos_ = 0;
    int64_t budget_;
    int64_t count_ = 0;
    uint32_t sum_ = 0;
    int64_t limit_ = -1;
    int64_t tail_ = 0;
    int64_t tailStart_ = -1;
    const EngineSource& source_;
};

void Copy(ByteSource& in, ByteSink& out) {
    uint8_t chunk[kBufferSize];
    while (size_t n = in.Read(chunk, sizeof chunk))
        out.Write(chunk, n);
}

void RunCoder(const EngineRun& run, ByteSource& in, ByteSink& out) {
    const int64_t size = std::max<int64_t>(run.uncompressedSize, 0);
    switch (run.method) {
    case 0:
        Copy(in, out);
        break;
    case 1:
        run.expanding ? RleExpand(in, out) : RleCompress(in, out);
        break;
    case 2:
        run.expanding ? LzhExpand(in, out, static_cast<uint32_t>(size)) : LzhCompress(in, out);
        break;
    case 4:
        run.expanding ? Lh5Expand(in, out, static_cast<uint32_t>(size)) : Lh5Compress(in, out);
        break;
    default:
        break;
    }
}

} // namespace

EngineResult RunMethod(const EngineRun& run, ByteSink& dest, ByteSource& source) {
    EngineResult result;
    EngineSource in(source, run.inputCount);
    EngineSink out(dest, run, in);
    try {
        RunCoder(run, in, out);
    } catch (...) {
        // What was produced before the failure stays written.
        try {
            out.Flush();
        } catch (...) {
        }
        throw;
    }
    out.Flush();
    result.checksum = run.expanding ? out.Sum() : in.Sum();
    result.outputCount = out.Count();
    result.inputCount = in.Fetched();
    return result;
}

} // namespace fw::compress
