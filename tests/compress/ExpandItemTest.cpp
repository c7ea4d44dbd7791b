// Stored items expanded in pieces (ItemCoder::ExpandItem): the bytes and refusals of
// ExpandBytes, output handed on in pieces, items far larger than their coded bytes, and
// claims that no coded bytes could back.

#include "Lh5TestSupport.h"
#include "TestData.h"
#include "compress/Checksum.h"
#include "compress/Error.h"
#include "compress/ExpansionBound.h"
#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "compress/StreamHeader.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace fw::compress {
namespace {

using namespace test;

// Keeps what it is given (or only counts and sums it) and the largest piece.
class PieceSink final : public ByteSink {
public:
    explicit PieceSink(bool keep = true) : keep_(keep) {}
    void Write(const uint8_t* src, size_t n) override {
        if (keep_) bytes.insert(bytes.end(), src, src + n);
        sum = AddByteSum(sum, src, n);
        count += n;
        largest = std::max(largest, n);
    }
    Bytes bytes;
    uint64_t count = 0;
    uint32_t sum = 0;
    size_t largest = 0;

private:
    bool keep_;
};

// Hands out pieces of 1 to 13 bytes, never the same size twice in a row.
class VaryingSource final : public ByteSource {
public:
    explicit VaryingSource(const Bytes& data) : data_(data) {}
    size_t Read(uint8_t* dst, size_t max) override {
        step_ = step_ % 13 + 1;
        const size_t n = std::min({max, step_, data_.size() - pos_});
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), n, dst);
        pos_ += n;
        return n;
    }

private:
    const Bytes& data_;
    size_t pos_ = 0;
    size_t step_ = 0;
};

// Expands `item` from pieces; "ok" or the error's message, and what the sink was given.
std::pair<std::string, PieceSink> ExpandPieces(const Bytes& item, bool keep = true) {
    VaryingSource source(item);
    PieceSink sink(keep);
    try {
        ItemCoder().ExpandItem(source, item.size(), sink);
        return {"ok", sink};
    } catch (const fw::compress::Error& e) {
        return {e.what(), sink};
    }
}

std::string ExpandWhole(const Bytes& item, Bytes* out = nullptr) {
    try {
        Bytes bytes = ItemCoder().ExpandBytes(item);
        if (out) *out = bytes;
        return "ok";
    } catch (const fw::compress::Error& e) {
        return e.what();
    }
}

TEST(ExpandItem, GivesTheBytesOfExpandBytesInPieces) {
    const std::vector<Bytes> inputs = {TextLike(50000, 1), Random(3000, 2), Bytes(100000, 0),
                                       Bytes(10, 'x'),     Bytes(22, 'y'),  {}};
    for (int method = 0; method < kMethodCount; ++method) {
        for (const Bytes& data : inputs) {
            SCOPED_TRACE(std::to_string(method) + " " + std::to_string(data.size()));
            const auto [result, sink] = ExpandPieces(Pack(data, method));
            EXPECT_EQ(result, "ok");
            EXPECT_EQ(sink.bytes, data);
            EXPECT_LE(sink.largest, 8192u);
        }
    }
}

TEST(ExpandItem, RefusesWhatExpandBytesRefuses) {
    const Bytes data = TextLike(20000, 3);
    std::vector<Bytes> items;
    for (int method : {kMethodRle, kMethodLzh, kMethodLh5}) {
        const Bytes item = Pack(data, method);
        Bytes badSum = item, cut = item, multi = item, unknown = item, locked = item;
        badSum[13] ^= 1;
        cut.resize(item.size() / 2);
        multi[12] = 1;
        unknown[5] = 'X';
        locked[17] = 1;
        items.insert(items.end(), {badSum, cut, multi, unknown, locked});
    }
    items.push_back(StoredItem("NON", 5, 1, Bytes(30, 'a')));
    items.push_back(StoredItem("CUS", 5, 1, Bytes(30, 'a')));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string whole = ExpandWhole(items[i]);
        EXPECT_NE(whole, "ok");
        EXPECT_EQ(ExpandPieces(items[i]).first, whole);
    }
}

// An item whose coded bytes stand for far more than their own size: all of them sit in the
// expander's read-ahead long before the output is done. (The old allowance for output after
// the end of the input counted from there and refused anything past 256 MiB of it.)
TEST(ExpandItem, AnItemOfFewCodedBytesForHundredsOfMegabytesReadsBack) {
    const uint64_t size = (256u << 20) + 3'000'001;
    const Bytes coded = SpacesWithoutBits(size);
    ASSERT_LT(coded.size(), 200u);
    const Bytes item =
        StoredItem("LH5", static_cast<int32_t>(size), static_cast<uint32_t>(32 * size), coded);
    KeepAsFuzzSeed("lh5 spaces beyond 256 MiB", item);
    const auto [result, sink] = ExpandPieces(item, false);
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(sink.count, size);
    EXPECT_EQ(sink.sum, static_cast<uint32_t>(32 * size));

    // Cut short, it is refused: the zeros past the end make no block.
    const Bytes cut(item.begin(), item.end() - 20);
    KeepAsFuzzSeed("lh5 spaces beyond 256 MiB cut short", cut);
    const auto [cutResult, cutSink] = ExpandPieces(cut, false);
    EXPECT_EQ(cutResult, DecodeError().what());
    EXPECT_LT(cutSink.count, size);
}

// The most each method's coded bytes can stand for: a claim above it is refused before
// anything is written; the densest data each coder can write stays within it.
TEST(ExpandItem, ClaimsBeyondWhatTheCodedBytesCanHoldAreRefusedAtOnce) {
    const Bytes zeros(3 << 20, 0);
    const Bytes dense[] = {
        Pack(zeros, kMethodRle), Pack(zeros, kMethodLzh),
        StoredItem("LH5", 50'000'000, 32u * 50'000'000, SpacesWithoutBits(50'000'000))};
    const int methods[] = {kMethodRle, kMethodLzh, kMethodLh5};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(methods[k]);
        const Bytes& item = dense[k];
        const uint64_t coded = item.size() - kHeaderSize;
        const uint64_t most = MostExpandedSize(methods[k], coded);
        const auto header = StreamHeader::Decode(item);
        ASSERT_TRUE(header);
        EXPECT_LE(uint64_t(header->uncompressedSize), most);
        // LH5 blocks are counted at their shortest, and a few bytes past the end with them.
        if (k < 2) {
            EXPECT_GT(double(header->uncompressedSize), double(most) * 0.6);
        }
        EXPECT_EQ(ExpandPieces(item, false).first, "ok");

        Bytes over = item;
        const auto claim = static_cast<int32_t>(std::min<uint64_t>(most + 1, INT32_MAX));
        if (uint64_t(claim) <= most) continue; // the bound passes what a header can say
        for (int i = 0; i < 4; ++i)
            over[8 + i] = static_cast<uint8_t>(uint32_t(claim) >> (8 * i));
        KeepAsFuzzSeed("claim beyond the coded bytes " + std::string(MethodTag(methods[k])), over);
        const auto [result, sink] = ExpandPieces(over, false);
        EXPECT_EQ(result, SizeBeyondDataError(claim, coded).what());
        EXPECT_EQ(sink.count, 0u);
        EXPECT_THROW(ItemCoder().ExpandBytes(over), SizeBeyondDataError);
    }
    // A small item claiming the most a header can say.
    Bytes big = Pack(Bytes(1000, 'a'), kMethodLh5);
    ASSERT_LT(big.size(), 60u);
    big[8] = big[9] = big[10] = 0xFF, big[11] = 0x7F;
    EXPECT_THROW(ItemCoder().ExpandBytes(big), SizeBeyondDataError);
}

// Sets the size an item's header claims.
Bytes Claiming(Bytes item, int32_t claim) {
    for (int i = 0; i < 4; ++i)
        item[8 + i] = static_cast<uint8_t>(uint32_t(claim) >> (8 * i));
    return item;
}

// Output that runs on is cut short: RLE data that gives more than its claim at the claim,
// LZH decoding the zeros past the end of its coded bytes soon after that end; and an item
// that gives fewer bytes than it claims is refused even when their sum is right.
TEST(ExpandItem, OutputPastTheClaimOrLongPastTheDataIsRefused) {
    const Bytes rle = Pack(Bytes(1000, 0), kMethodRle); // every sum is 0
    for (const auto& [claim, count] : {std::pair{100, 100}, std::pair{1100, 1000}}) {
        const Bytes item = Claiming(rle, claim);
        KeepAsFuzzSeed("rle zeros claimed as " + std::to_string(claim), item);
        const auto [result, sink] = ExpandPieces(item, false);
        EXPECT_EQ(result, ChecksumError().what()) << claim;
        EXPECT_EQ(sink.count, uint64_t(count)) << claim;
    }
    const Bytes text = TextLike(60000, 8);
    const Bytes lzh = Pack(text, kMethodLzh);
    const int32_t claim = 600000;
    ASSERT_LE(uint64_t(claim), MostExpandedSize(kMethodLzh, lzh.size() - kHeaderSize));
    const Bytes item = Claiming(lzh, claim);
    KeepAsFuzzSeed("lzh text claimed as 10 times its size", item);
    const auto [result, sink] = ExpandPieces(item, false);
    EXPECT_EQ(result, ChecksumError().what());
    EXPECT_LT(sink.count, text.size() + 330000);
}

// The densest data each format allows stays within the bound: RLE escapes that each
// repeat 254 bytes (a coder may write them, though this one writes a literal between
// them), and LH5 blocks of 50 bits, each 65535 matches of 256 bytes whose codes take no
// bits (a code-length code of one empty length), in any number.
TEST(ExpandItem, TheDensestDataOfEachFormatIsWithinTheBound) {
    Bytes rle = {'A'};
    for (int i = 0; i < 1000; ++i)
        rle.insert(rle.end(), {0x94, 255});
    const uint32_t rleSize = 1 + 254 * 1000;
    EXPECT_LE(rleSize, MostExpandedSize(kMethodRle, rle.size()));
    // 'A' and 254 more, then (the last byte being the escape) 999 x 254 escape bytes.
    const uint32_t rleSum = 'A' * 255u + 0x94u * 254 * 999;
    const auto [rleResult, rleSink] = ExpandPieces(StoredItem("RLE", rleSize, rleSum, rle), false);
    EXPECT_EQ(rleResult, "ok");
    EXPECT_EQ(rleSink.count, rleSize);

    constexpr uint64_t kBlock = 65535 * 256;
    for (uint64_t blocks = 1; blocks <= 300; blocks += blocks < 20 ? 1 : 37) {
        Bytes coded;
        VectorSink sink(coded);
        lh5::BitWriter bits(sink);
        for (uint64_t k = 0; k < blocks; ++k) {
            bits.Put(16, 65535);
            bits.Put(5, 1), bits.Put(3, 0);   // code-length code: one length, 0
            bits.Put(9, 0), bits.Put(9, 509); // every symbol a 256-byte match
            bits.Put(4, 0), bits.Put(4, 0);   // at distance 1
        }
        bits.Put(7, 0);
        bits.Finish();
        EXPECT_LE(blocks * kBlock, MostExpandedSize(kMethodLh5, coded.size())) << blocks;
        if (blocks == 2) {
            EXPECT_EQ(Lh5Unpack(coded, 2 * kBlock), Bytes(2 * kBlock, ' '));
        }
    }
}

// A stream whose size says more than it then gives: a file cut short while it is coded.
class ShrinkingStream final : public Stream {
public:
    ShrinkingStream(const Bytes& data, uint64_t claimed) : data_(data), claimed_(claimed) {}
    size_t Read(uint8_t* dst, size_t max) override {
        const size_t n = std::min<size_t>(max, data_.size() - pos_);
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), n, dst);
        pos_ += n;
        return n;
    }
    void Write(const uint8_t*, size_t) override { throw std::runtime_error("read-only"); }
    uint64_t Position() const override { return pos_; }
    void Seek(uint64_t position) override { pos_ = std::min<size_t>(position, data_.size()); }
    uint64_t Size() const override { return claimed_; }

private:
    const Bytes& data_;
    uint64_t claimed_;
    size_t pos_ = 0;
};

TEST(ExpandItem, ASourceThatEndsBeforeItsSizeIsNotCodedIntoAnItem) {
    const Bytes text = TextLike(40000, 6), noise = Random(40000, 7);
    for (const Bytes* data : {&text, &noise}) {
        for (int method : {kMethodNone, kMethodRle, kMethodLzh, kMethodLh5}) {
            SCOPED_TRACE(method);
            ShrinkingStream source(*data, data->size() + 1000);
            Bytes out;
            VectorStream dest(out);
            try {
                ItemCoder().CompressStream(dest, source, method);
                ADD_FAILURE() << "coded";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("ended after 40000 of its 41000 bytes"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}

} // namespace
} // namespace fw::compress
