#include "compress/Lzh.h"

#include "compress/Error.h"
#include "compress/LzhMatchFinder.h"
#include "compress/LzhParams.h"
#include "compress/LzhTree.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace fw::compress {

using namespace lzh;

namespace {

constexpr size_t kChunk = 8192;

// Input bytes in blocks of the coder's own.
class ByteReader {
public:
    explicit ByteReader(ByteSource& in) : in_(in) {}
    // The next byte, or -1 once the input is used up.
    int Next() {
        if (pos_ == end_) {
            if (done_) return -1;
            end_ = in_.Read(buf_, kChunk);
            pos_ = 0;
            if (!end_) {
                done_ = true;
                return -1;
            }
        }
        return buf_[pos_++];
    }

private:
    ByteSource& in_;
    uint8_t buf_[kChunk];
    size_t pos_ = 0, end_ = 0;
    bool done_ = false;
};

// Bits, most significant first, gathered into whole bytes and handed on in blocks.
class BitWriter {
public:
    explicit BitWriter(ByteSink& out) : out_(out) {}
    // Appends the low `n` bits of `value` (n at most 32).
    void Put(uint32_t value, int n) {
        acc_ = (acc_ << n) | value;
        count_ += n;
        while (count_ >= 8) {
            count_ -= 8;
            buf_[pos_++] = static_cast<uint8_t>(acc_ >> count_);
        }
        if (pos_ >= kChunk) Flush();
    }
    // Pads the pending bits to a whole byte and hands everything on.
    void Finish() {
        if (count_) buf_[pos_++] = static_cast<uint8_t>(acc_ << (8 - count_));
        count_ = 0;
        Flush();
    }

private:
    void Flush() {
        if (pos_) out_.Write(buf_, pos_);
        pos_ = 0;
    }
    ByteSink& out_;
    uint64_t acc_ = 0;
    int count_ = 0;
    uint8_t buf_[kChunk + 8];
    size_t pos_ = 0;
};

// Bits, most significant first, from a 64-bit window; zeros past the end of the input.
class BitReader {
public:
    explicit BitReader(ByteSource& in) : in_(in) {}
    // Makes at least 57 bits available.
    void Refill() {
        while (count_ <= 56) {
            if (pos_ == end_ && !Load()) {
                count_ = 64; // the bits below those held are zeros, as is all that follows
                return;
            }
            if (end_ - pos_ >= 8) {
                uint64_t w;
                std::memcpy(&w, buf_ + pos_, 8);
                w = __builtin_bswap64(w);
                int take = (64 - count_) >> 3; // whole bytes that fit below the held bits
                int drop = 64 - 8 * take;
                window_ |= (drop ? (w >> drop) << drop : w) >> count_;
                pos_ += static_cast<size_t>(take);
                count_ += 8 * take;
            } else {
                window_ |= uint64_t(buf_[pos_++]) << (56 - count_);
                count_ += 8;
            }
        }
    }
    uint64_t Window() const { return window_; }
    void Skip(int n) {
        window_ <<= n;
        count_ -= n;
    }
    int Count() const { return count_; }

private:
    bool Load() {
        if (done_) return false;
        end_ = in_.Read(buf_, kChunk);
        pos_ = 0;
        if (!end_) done_ = true;
        return end_ != 0;
    }
    ByteSource& in_;
    uint64_t window_ = 0;
    int count_ = 0;
    uint8_t buf_[kChunk];
    size_t pos_ = 0, end_ = 0;
    bool done_ = false;
};

} // namespace

void LzhCompress(ByteSource& in, ByteSink& out) {
    ByteReader reader(in);
    auto finder = std::make_unique<MatchFinder>();
    uint8_t* text = finder->Text();
    int len = 0;
    // The whole window starts as spaces, also the part a short input leaves unread.
    std::memset(text, ' ', kDictSize + kMaxMatch - 1);
    for (; len < kMaxMatch; ++len) {
        int c = reader.Next();
        if (c < 0) break;
        text[kFirstPosition + len] = static_cast<uint8_t>(c);
    }
    if (len == 0) return;

    auto tree = std::make_unique<AdaptiveTree>();
    tree->Start();
    BitWriter bits(out);
    auto encodeSymbol = [&](int c) {
        int n;
        uint32_t path = tree->Path(c, n);
        // The whole path is sent, also when it is longer than 16 bits.
        bits.Put(path >> (32 - n), n);
        tree->Update(c);
    };

    int r = kFirstPosition, s = 0;
    for (int i = 1; i <= kMaxMatch; ++i)
        finder->Insert(r - i);
    finder->Insert(r);
    do {
        int matchLength = std::min(finder->MatchLength(), len);
        if (matchLength <= kThreshold) {
            matchLength = 1;
            encodeSymbol(text[r]);
        } else {
            encodeSymbol(255 - kThreshold + matchLength);
            unsigned p = static_cast<unsigned>(finder->MatchPosition());
            unsigned upper = p >> 6;
            int n = kPositionCode.length[upper];
            bits.Put((uint32_t(kPositionCode.code[upper]) << 6) | (p & 63), n + 6);
        }
        int i = 0;
        for (; i < matchLength; ++i) {
            int c = reader.Next();
            if (c < 0) break;
            finder->Delete(s);
            text[s] = static_cast<uint8_t>(c);
            if (s < kMaxMatch - 1) text[s + kDictSize] = static_cast<uint8_t>(c);
            s = (s + 1) & (kDictSize - 1);
            r = (r + 1) & (kDictSize - 1);
            finder->Insert(r);
        }
        for (; i < matchLength; ++i) {
            finder->Delete(s);
            s = (s + 1) & (kDictSize - 1);
            r = (r + 1) & (kDictSize - 1);
            if (--len) finder->Insert(r);
        }
    } while (len > 0);
    bits.Finish();
}

void LzhExpand(ByteSource& in, ByteSink& out, uint32_t size) {
    if (size == 0) return;
    // A linear window: 4096 bytes of history, then room to decode into before handing on.
    constexpr size_t kHistory = kDictSize;
    constexpr size_t kWork = 64 * 1024;
    std::unique_ptr<uint8_t[]> window(new uint8_t[kHistory + kWork + kMaxMatch + 8]);
    uint8_t* buf = window.get();
    // Ring positions 4036..4095 start as zeros and 0..4035 as spaces; output starts at 4036.
    std::memset(buf, 0, kMaxMatch);
    std::memset(buf + kMaxMatch, ' ', kHistory - kMaxMatch);
    size_t pos = kHistory;

    auto tree = std::make_unique<AdaptiveTree>();
    tree->keepGrandchildren = true;
    tree->Start();
    BitReader bits(in);
    const int32_t* son = tree->son;
    const int32_t(*grand)[2] = tree->grand;
    int path[48];
    uint64_t left = size;
    while (left) {
        const size_t start = pos;
        const size_t stop = pos + std::min<uint64_t>(left, kHistory + kWork - pos);
        const size_t end = pos + std::min<uint64_t>(left, kWork + kMaxMatch); // never past the size
        while (pos < stop) {
            if (bits.Count() < 40) bits.Refill();
            uint64_t w = bits.Window();
            // Two levels per step: grand[x][b] is the child of x's child b.
            int c;
            int used = 0;
            int x = kRoot;
            for (;;) {
                int b0 = static_cast<int>(w >> 63);
                path[used] = son[x] + b0;
                int v = grand[x][b0];
                if (v >= kNodes) {
                    c = v;
                    used += 1;
                    w <<= 1;
                    break;
                }
                int b1 = static_cast<int>((w >> 62) & 1);
                int n2 = v + b1;
                path[used + 1] = n2;
                used += 2;
                w <<= 2;
                c = son[n2];
                if (c >= kNodes || used >= 46) break;
                x = n2;
            }
            if (c < kNodes) throw DecodeError(); // cannot happen: depth stays below 25
            c -= kNodes;
            tree->UpdateAlong(c, path, used);
            if (c < 256) {
                bits.Skip(used);
                buf[pos++] = static_cast<uint8_t>(c);
                continue;
            }
            unsigned top = static_cast<unsigned>(w >> 56);
            int n = kPositionCode.lengthOf[top];
            unsigned p = (unsigned(kPositionCode.upperOf[top]) << 6) |
                         static_cast<unsigned>((w >> (58 - n)) & 63);
            bits.Skip(used + n + 6);
            size_t length = std::min<size_t>(static_cast<size_t>(c) - 253, end - pos);
            const uint8_t* from = buf + pos - (p + 1);
            uint8_t* to = buf + pos;
            if (p + 1 >= 8) {
                for (size_t k = 0; k < length; k += 8)
                    std::memcpy(to + k, from + k, 8);
            } else {
                for (size_t k = 0; k < length; ++k)
                    to[k] = from[k];
            }
            pos += length;
        }
        left -= pos - start;
        out.Write(buf + start, pos - start);
        if (pos >= kHistory + kWork) {
            std::memmove(buf, buf + pos - kHistory, kHistory);
            pos = kHistory;
        }
    }
}

} // namespace fw::compress
