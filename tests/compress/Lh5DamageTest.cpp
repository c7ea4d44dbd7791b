// The LH5 expander on damaged or hostile streams: every one ends in ELZHBadDecodeTable
// or gives exactly the size asked for, never more, and never runs away.

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "Lh5TestSupport.h"
#include "compress/CompressErrors.h"
#include "compress/Lh5BitWriter.h"

namespace fw::compress {
namespace {

using namespace test;

// Expands and reports whether the expander refused the data; otherwise the output must
// have exactly the size asked for.
bool Refused(const Bytes& coded, uint32_t size, uint64_t* produced = nullptr) {
    MemorySource src(coded.data(), coded.size());
    CountingSink sink;
    try {
        Lh5Expand(src, sink, size);
    } catch (const ELZHBadDecodeTable&) {
        if (produced) *produced = sink.count;
        EXPECT_LE(sink.count, size);
        return true;
    }
    if (produced) *produced = sink.count;
    EXPECT_EQ(sink.count, size);
    return false;
}

// A hand-made stream: fields written most significant bit first.
class StreamBuilder {
public:
    StreamBuilder& Bits(int n, uint32_t v) {
        writer_.Put(n, v);
        return *this;
    }
    Bytes Done() {
        writer_.Put(16, 0);
        writer_.Finish();
        return out_;
    }

private:
    Bytes out_;
    VectorSink sink_{out_};
    lh5::BitWriter writer_{sink_};
};

TEST(Lh5Damage, TruncatedStreamsAreRefusedOrGiveTheSize) {
    const Bytes in = ReadFile(InteropDir() / "lh5" / "gpl3.in");
    const Bytes coded = ReadFile(InteropDir() / "lh5" / "gpl3.lh5");
    int refused = 0;
    for (size_t cut = 0; cut < coded.size(); cut += 97) {
        if (Refused(Bytes(coded.begin(), coded.begin() + cut), static_cast<uint32_t>(in.size())))
            ++refused;
    }
    EXPECT_GT(refused, 0);
}

TEST(Lh5Damage, RandomBytesAreRefusedOrGiveTheSize) {
    for (uint32_t seed = 0; seed < 300; ++seed) {
        const Bytes coded = Random(1 + seed % 200, seed);
        Refused(coded, 1 + (seed * 7919) % 100000);
    }
}

TEST(Lh5Damage, FlippedBitsAreRefusedOrGiveTheSize) {
    const Bytes in = ReadFile(InteropDir() / "lh5" / "html_library_select.in");
    const Bytes coded = ReadFile(InteropDir() / "lh5" / "html_library_select.lh5");
    std::mt19937 rng(1);
    for (int i = 0; i < 200; ++i) {
        Bytes bad = coded;
        bad[rng() % bad.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        Refused(bad, static_cast<uint32_t>(in.size()));
    }
}

// A claimed size far beyond what the coded bytes hold: the zeros past the end do not
// make another block, so decoding stops soon after the data ends.
TEST(Lh5Damage, ASizeFarBeyondTheDataIsRefusedEarly) {
    for (const char* name : {"rep_a_100000", "gpl3", "text_20"}) {
        SCOPED_TRACE(name);
        const Bytes coded = ReadFile(InteropDir() / "lh5" / (std::string(name) + ".lh5"));
        uint64_t produced = 0;
        EXPECT_TRUE(Refused(coded, 0x7FFFFFFF, &produced));
        // At most one block of 65535 full-length matches past the data's end.
        EXPECT_LT(produced, 200000u + 65535u * 256u);
    }
}

// Block header pieces: count, code-length table (count 5 bits), literal/length table
// (count 9 bits), position table (count 4 bits).
struct BadTableCase {
    const char* what;
    std::function<void(StreamBuilder&)> build;
};

TEST(Lh5Damage, BadCodeTablesAreRefused) {
    const std::vector<BadTableCase> cases = {
        {"block count 0", [](StreamBuilder& b) { b.Bits(16, 0); }},
        {"code-length count above 19", [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 20); }},
        {"code-length single symbol 19",
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 0).Bits(5, 19); }},
        {"code-length code incomplete (one length 1)",
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 1).Bits(3, 1); }},
        {"code-length over-full (four of length 1, sum 2 x 65536)",
         [](StreamBuilder& b) {
             b.Bits(16, 1).Bits(5, 4).Bits(3, 1).Bits(3, 1).Bits(3, 1).Bits(2, 0).Bits(3, 1);
         }},
        {"code length above 16",
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 1).Bits(3, 7).Bits(11, 0x7FE); }},
        {"literal count above 510",
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 0).Bits(5, 3).Bits(9, 511); }},
        {"literal single symbol 510",
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 0).Bits(5, 0).Bits(9, 0).Bits(9, 510); }},
        // Code-length code: every lookup gives symbol 2, a run of 20 + 9-bit zeros.
        {"zero run past 510",
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 0).Bits(5, 2).Bits(9, 2).Bits(9, 500); }},
        // Every lookup gives symbol 3 (length 1): 510 codes of length 1 over-fill.
        {"literal lengths over-full",
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 0).Bits(5, 3).Bits(9, 510); }},
        // Every lookup gives symbol 3 (length 1): one code of length 1 is incomplete.
        {"literal lengths incomplete",
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 0).Bits(5, 3).Bits(9, 1); }},
        {"position count above 14",
         [](StreamBuilder& b) {
             b.Bits(16, 1).Bits(5, 0).Bits(5, 0).Bits(9, 0).Bits(9, 300).Bits(4, 15);
         }},
        {"position single symbol 14",
         [](StreamBuilder& b) {
             b.Bits(16, 1).Bits(5, 0).Bits(5, 0).Bits(9, 0).Bits(9, 300).Bits(4, 0).Bits(4, 14);
         }},
        // The position lengths are all zero: no code at all, and a match needs one.
        {"match without a position code",
         [](StreamBuilder& b) {
             b.Bits(16, 1).Bits(5, 0).Bits(5, 0).Bits(9, 0).Bits(9, 300).Bits(4, 2).Bits(3, 0).Bits(
                 3, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StreamBuilder b;
        c.build(b);
        EXPECT_TRUE(Refused(b.Done(), 1000));
    }
}

// A block whose tables each hold one symbol: its symbols take no bits at all.
TEST(Lh5Damage, SingleSymbolTablesDecodeWithoutBits) {
    StreamBuilder b;
    b.Bits(16, 3).Bits(5, 0).Bits(5, 0).Bits(9, 0).Bits(9, 256 + 10 - 3); // matches of 10
    b.Bits(4, 0).Bits(4, 0);                                              // distance 1
    EXPECT_EQ(Lh5Unpack(b.Done(), 30), Bytes(30, ' '));
}

} // namespace
} // namespace fw::compress
