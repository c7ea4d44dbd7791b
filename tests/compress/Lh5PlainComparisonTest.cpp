// The expander against the plain one of Lh5PlainExpander.h: the same bytes for inputs of
// every kind of match (runs of one byte, short periods, long text, several blocks) and
// the same answer, bytes or refusal, for damaged streams, streams cut anywhere in their
// last bytes, and sizes beyond what the data holds. Both of the program's roads are held
// to it, in memory and through a byte source handing out a few bytes at a time, with both
// of its decoders.

#include <random>

#include <gtest/gtest.h>

#include "Lh5PlainExpander.h"
#include "Lh5TestSupport.h"
#include "compress/Error.h"
#include "compress/Lh5BitWriter.h"
#include "compress/Lh5ExpandMemory.h"

namespace fw::compress {
namespace {

using namespace test;

using Outcome = Lh5Outcome;

Outcome Plain(const Bytes& coded, uint32_t size) {
    std::optional<Bytes> out = plain::Expand(coded, size);
    return out ? Outcome{"ok", *out} : Outcome{"bad", {}};
}

Outcome Streamed(const Bytes& coded, uint32_t size, size_t chunk) {
    Bytes out;
    TrickleSource src(coded, chunk);
    VectorSink sink(out);
    try {
        Lh5Expand(src, sink, size);
        return {"ok", out};
    } catch (const DecodeError&) {
        return {"bad", {}};
    }
}

void ExpectSameAsPlain(const Bytes& coded, uint32_t size, const std::string& what) {
    const Outcome want = Plain(coded, size);
    const Outcome got = ExpandInMemory(coded, size);
    EXPECT_EQ(got.first, want.first) << what;
    EXPECT_TRUE(got.second == want.second) << what;
    const Outcome streamed = Streamed(coded, size, 1 + size % 13);
    EXPECT_EQ(streamed.first, want.first) << what << " (streamed)";
    EXPECT_TRUE(streamed.second == want.second) << what << " (streamed)";
}

// Each test runs with the decoder the processor gets and with the one for any x86-64.
class Lh5PlainComparison : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!Lh5UseBaselineDecoder(GetParam()) && GetParam())
            GTEST_SKIP() << "only one decoder on this processor";
    }
    void TearDown() override { Lh5UseBaselineDecoder(false); }
};

INSTANTIATE_TEST_SUITE_P(Decoders, Lh5PlainComparison, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Baseline" : "Native";
                         });

// Inputs that take every kind of copy and literal the expander has.
Bytes Mixed(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    const Bytes text = TextLike(4096, seed);
    Bytes out;
    while (out.size() < n) {
        switch (rng() % 6) {
        case 0: // one byte repeated: distance 1
            out.insert(out.end(), 3 + rng() % 300, static_cast<uint8_t>(rng()));
            break;
        case 1: { // a short period: distances 2 to 17
            const size_t period = 2 + rng() % 16, len = 20 + rng() % 400;
            Bytes unit = Random(period, rng());
            for (size_t i = 0; i < len; ++i)
                out.push_back(unit[i % period]);
            break;
        }
        case 2: { // noise: literals only
            Bytes r = Random(1 + rng() % 64, rng());
            out.insert(out.end(), r.begin(), r.end());
            break;
        }
        default: { // text: literals and matches of every length
            const size_t from = rng() % 3000, len = 1 + rng() % 1000;
            out.insert(out.end(), text.begin() + from, text.begin() + from + len);
        }
        }
    }
    out.resize(n);
    return out;
}

TEST_P(Lh5PlainComparison, SameBytesForEveryKindOfInput) {
    const size_t sizes[] = {1, 17, 300, 8191, 8192, 8193, 8500, 20000, 99999, 270000};
    for (size_t size : sizes) {
        for (uint32_t seed : {1u, 2u}) {
            const Bytes data = Mixed(size, seed);
            const Bytes coded = Lh5Pack(data);
            const std::string what = std::to_string(size) + "/" + std::to_string(seed);
            ASSERT_EQ(ExpandInMemory(coded, static_cast<uint32_t>(size)).second, data) << what;
            ExpectSameAsPlain(coded, static_cast<uint32_t>(size), what);
        }
    }
}

TEST_P(Lh5PlainComparison, DamagedStreamsGiveThePlainAnswer) {
    const Bytes data = Mixed(150000, 3); // several blocks
    const Bytes coded = Lh5Pack(data);
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        Bytes bad = coded;
        const int flips = 1 + round % 3;
        for (int k = 0; k < flips; ++k)
            bad[rng() % bad.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        for (uint32_t size : {20000u, 150000u, 400000u})
            ExpectSameAsPlain(bad, size, "round " + std::to_string(round));
    }
}

// Near the end of the data the expander leaves its fast road; cuts and zero padding there
// decide between a result and a refusal by a few bits.
TEST_P(Lh5PlainComparison, CutsAndZerosNearTheEndGiveThePlainAnswer) {
    for (uint32_t seed : {7u, 8u}) {
        const Bytes data = Mixed(30000, seed);
        const Bytes coded = Lh5Pack(data);
        for (size_t keep = coded.size() > 90 ? coded.size() - 90 : 0; keep <= coded.size() + 12;
             ++keep) {
            Bytes cut(coded.begin(), coded.begin() + std::min(keep, coded.size()));
            cut.resize(keep, 0);
            for (uint32_t size : {29000u, 30000u, 30001u, 30100u})
                ExpectSameAsPlain(cut, size, "keep " + std::to_string(keep));
        }
    }
}

// Hand-made blocks: tables of one symbol (codes of no bits), a match with no position
// code, literals only, and blocks ending on every symbol count.
struct Block {
    uint32_t count;   // symbols in the block
    int literalOnly;  // the one literal/length symbol, or -1: 'a' and 'b' with 1-bit codes
    int positionOnly; // the one position symbol, or -1: no position code
};

// The block's header; its symbols are the caller's.
void PutHeader(lh5::BitWriter& w, const Block& b) {
    w.Put(16, b.count);
    if (b.literalOnly >= 0) {
        w.Put(5, 0);
        w.Put(5, 0); // code-length code: every lookup gives symbol 0
        w.Put(9, 0);
        w.Put(9, static_cast<uint32_t>(b.literalOnly));
    } else {
        // A code-length code of symbols 0 (a zero length) and 3 (a length of 1), each of
        // length 1; then lengths of 1 for 'a' and 'b' only.
        w.Put(5, 4);
        w.Put(3, 1);
        w.Put(3, 0);
        w.Put(3, 0);
        w.Put(2, 0);
        w.Put(3, 1);
        w.Put(9, 'b' + 1);
        for (int s = 0; s <= 'b'; ++s)
            w.Put(1, s >= 'a' ? 1 : 0);
    }
    w.Put(4, b.positionOnly >= 0 ? 0 : 1);
    if (b.positionOnly >= 0)
        w.Put(4, static_cast<uint32_t>(b.positionOnly));
    else
        w.Put(3, 0); // one zero length: no position code at all
}

Bytes Finished(Bytes& out, lh5::BitWriter& w) {
    w.Put(7, 0);
    w.Finish();
    return out;
}

TEST_P(Lh5PlainComparison, HandMadeBlocksGiveThePlainAnswer) {
    struct Case {
        const char* what;
        Block block;
        uint32_t size; // asked for
    } cases[] = {
        {"matches of 256 at distance 1", {60000, 509, 0}, 1000000},
        {"matches of 3 at distance 4097..8192", {5000, 256, 13}, 15000},
        {"one literal repeated", {4464, 'x', 0}, 4464},
        {"two literals, block of 1", {1, -1, 0}, 3},
        {"two literals, block of 2", {2, -1, 0}, 2},
        {"two literals, block of 3", {3, -1, 0}, 10},
        {"two literals, long block", {50001, -1, 0}, 50001},
        {"a match without a position code", {10, 300, -1}, 100},
        {"literals without a position code", {40000, -1, -1}, 40000},
    };
    for (const Case& c : cases) {
        Bytes coded;
        VectorSink sink(coded);
        lh5::BitWriter w(sink);
        for (int block = 0; block < 3; ++block) {
            PutHeader(w, c.block);
            for (uint32_t i = 0; i < c.block.count && c.block.literalOnly < 0; ++i)
                w.Put(1, (i * 2654435761u) >> 31);
            if (c.block.positionOnly == 13)
                for (uint32_t i = 0; i < c.block.count; ++i)
                    w.Put(12, (i * 40503u) & 0xFFF);
        }
        w.Put(16, 0);
        Finished(coded, w);
        ExpectSameAsPlain(coded, c.size, c.what);
        if (c.size > 64) ExpectSameAsPlain(coded, c.size / 2, c.what);
    }
}

// The streaming expander reads its input 8 KB at a time. Where a block header ends in the
// last bytes of one such piece, the refill that brings the next piece can leave all 64
// bits of the reader valid; symbols of no bits keep it so until the next refill, which
// must then add nothing (it used to shift by 64 and lay the next word over valid bits).
TEST_P(Lh5PlainComparison, CodesOfNoBitsAcrossTheStreamingReadersPieces) {
    for (uint32_t first = 65250; first < 65340; ++first) {
        Bytes coded;
        VectorSink sink(coded);
        lh5::BitWriter w(sink);
        PutHeader(w, {first, -1, 0}); // about 8 KB of 1-bit literals
        for (uint32_t i = 0; i < first; ++i)
            w.Put(1, (i * 2654435761u) >> 31);
        PutHeader(w, {10, 'q', 0}); // then one literal that takes no bits
        PutHeader(w, {800, -1, 0}); // and 1-bit literals again
        for (uint32_t i = 0; i < 800; ++i)
            w.Put(1, (i * 40503u) >> 15 & 1);
        Finished(coded, w);
        ExpectSameAsPlain(coded, first + 810, "first block " + std::to_string(first));
    }
}

// Literals of one bit each, the data ending after `real` of them: every byte asked for
// beyond that consumes one zero bit. A few zero bits are padding that encoders leave for
// the reader; many are a stream cut short.
TEST_P(Lh5PlainComparison, ZeroBitsPastTheEndCountAsThePlainExpanderCounts) {
    int accepted = 0, refused = 0;
    for (uint32_t real = 200; real < 216; ++real) {
        Bytes coded;
        VectorSink sink(coded);
        lh5::BitWriter w(sink);
        PutHeader(w, {60000, -1, 0});
        for (uint32_t i = 0; i < real; ++i)
            w.Put(1, 1); // 'b'
        Finished(coded, w);
        for (uint32_t zeros = 0; zeros < 100; ++zeros) {
            const std::string what = std::to_string(real) + "+" + std::to_string(zeros);
            ExpectSameAsPlain(coded, real + zeros, what);
            (Plain(coded, real + zeros).first == "ok" ? accepted : refused)++;
        }
    }
    EXPECT_GT(accepted, 16 * 50);
    EXPECT_GT(refused, 16 * 20);
}

} // namespace
} // namespace fw::compress
