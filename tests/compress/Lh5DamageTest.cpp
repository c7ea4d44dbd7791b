// The LH5 expander on damaged or hostile streams: every one ends in DecodeError
// or gives exactly the size asked for, never more, and never runs away.

#include <functional>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "Lh5TestSupport.h"
#include "compress/Error.h"
#include "compress/Lh5BitWriter.h"
#include "compress/Lh5DecodeTable.h"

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
    } catch (const DecodeError&) {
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

// The check that refused a stream, the same on both roads (in pieces and in memory), or
// nothing when it was accepted.
std::optional<DecodeFault> FaultOf(const Bytes& coded, uint32_t size) {
    std::optional<DecodeFault> streamed, inMemory;
    try {
        Lh5Unpack(coded, size);
    } catch (const DecodeError& e) {
        streamed = e.fault();
    }
    Bytes out(size);
    try {
        Lh5ExpandInto(coded, out.data(), size);
    } catch (const DecodeError& e) {
        inMemory = e.fault();
    }
    EXPECT_EQ(streamed, inMemory);
    return streamed;
}

// Block header pieces: count, code-length table (count 5 bits), literal/length table
// (count 9 bits), position table (count 4 bits). Each case is refused by one check only:
// without that check it would decode, or meet another check.
struct BadTableCase {
    const char* what;
    DecodeFault fault;
    std::function<void(StreamBuilder&)> build;
};

TEST(Lh5Damage, EachTableCheckRefusesItsOwnCase) {
    using F = DecodeFault;
    // A code-length code whose one symbol is `s` (its code takes no bits).
    auto t1 = [](StreamBuilder& b, uint32_t s) -> StreamBuilder& {
        return b.Bits(5, 0).Bits(5, s);
    };
    const std::vector<BadTableCase> cases = {
        {"block count 0", F::EmptyBlock, [](StreamBuilder& b) { b.Bits(16, 0); }},
        {"code-length count 20", F::CodeLengthCount,
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 20); }},
        // Twenty lengths would also overrun the expander's array of 19.
        {"code-length count 31", F::CodeLengthCount,
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 31); }},
        {"code-length single symbol 19", F::CodeLengthSymbol,
         [&](StreamBuilder& b) { t1(b.Bits(16, 1), 19); }},
        {"code length 17", F::LengthTooLong,
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 1).Bits(3, 7).Bits(11, 0x7FE); }},
        {"position code length 17", F::LengthTooLong,
         [&](StreamBuilder& b) {
             t1(b.Bits(16, 1), 0);
             b.Bits(9, 0).Bits(9, 65).Bits(4, 1).Bits(3, 7).Bits(11, 0x7FE);
         }},
        {"code-length code incomplete (one length 1)", F::CodeLengthCode,
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 1).Bits(3, 1); }},
        {"code-length code over-full (four of length 1, sum 2 x 65536)", F::CodeLengthCode,
         [](StreamBuilder& b) {
             b.Bits(16, 1).Bits(5, 4).Bits(3, 1).Bits(3, 1).Bits(3, 1).Bits(2, 0).Bits(3, 1);
         }},
        {"literal count 511", F::LiteralCount,
         [&](StreamBuilder& b) { t1(b.Bits(16, 1), 3).Bits(9, 511); }},
        {"literal single symbol 510", F::LiteralSymbol,
         [&](StreamBuilder& b) { t1(b.Bits(16, 1), 0).Bits(9, 0).Bits(9, 510); }},
        {"literal single symbol 511", F::LiteralSymbol,
         [&](StreamBuilder& b) { t1(b.Bits(16, 1), 0).Bits(9, 0).Bits(9, 511); }},
        // The code-length code has no codes at all (one length, 0): every lookup fails.
        {"code-length code without symbols", F::MissingCodeLength,
         [](StreamBuilder& b) { b.Bits(16, 1).Bits(5, 1).Bits(3, 0).Bits(9, 5); }},
        // Every lookup gives symbol 2, a run of 20 + 9-bit zeros.
        {"zero run past 510", F::ZeroRunTooLong,
         [&](StreamBuilder& b) { t1(b.Bits(16, 1), 2).Bits(9, 2).Bits(9, 500); }},
        // Every lookup gives symbol 3 (length 1): 510 codes of length 1 over-fill.
        {"literal lengths over-full", F::LiteralCode,
         [&](StreamBuilder& b) { t1(b.Bits(16, 1), 3).Bits(9, 510); }},
        // Every lookup gives symbol 3 (length 1): one code of length 1 is incomplete.
        {"literal lengths incomplete", F::LiteralCode,
         [&](StreamBuilder& b) { t1(b.Bits(16, 1), 3).Bits(9, 1).Bits(4, 0).Bits(4, 0); }},
        {"position count 15", F::PositionCount,
         [&](StreamBuilder& b) { t1(b.Bits(16, 1), 0).Bits(9, 0).Bits(9, 300).Bits(4, 15); }},
        // Symbol 14 would stand for distances beyond the 8192-byte window.
        {"position single symbol 14", F::PositionSymbol,
         [&](StreamBuilder& b) {
             t1(b.Bits(16, 1), 0).Bits(9, 0).Bits(9, 300).Bits(4, 0).Bits(4, 14);
         }},
        {"position single symbol 15", F::PositionSymbol,
         [&](StreamBuilder& b) {
             t1(b.Bits(16, 1), 0).Bits(9, 0).Bits(9, 300).Bits(4, 0).Bits(4, 15);
         }},
        {"position lengths incomplete", F::PositionCode,
         [&](StreamBuilder& b) {
             t1(b.Bits(16, 1), 0).Bits(9, 0).Bits(9, 300).Bits(4, 1).Bits(3, 1);
         }},
        // The literal/length lengths are all zero: no code at all.
        {"literal code without symbols", F::MissingLiteral,
         [&](StreamBuilder& b) {
             t1(b.Bits(16, 500), 0).Bits(9, 1).Bits(4, 0).Bits(4, 0);
             for (int i = 0; i < 64; ++i)
                 b.Bits(8, 0x5A);
         }},
        // The position lengths are all zero: no code at all, and a match needs one.
        {"match without a position code", F::MissingPosition,
         [&](StreamBuilder& b) {
             t1(b.Bits(16, 1), 0).Bits(9, 0).Bits(9, 300).Bits(4, 2).Bits(3, 0).Bits(3, 0);
         }},
        // Literals 0 and 1 with 1-bit codes: the zeros past the end would decode forever.
        {"symbols past the end of the data", F::DataEnded,
         [&](StreamBuilder& b) { t1(b.Bits(16, 65535), 3).Bits(9, 2).Bits(4, 0).Bits(4, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StreamBuilder b;
        c.build(b);
        const Bytes coded = b.Done();
        EXPECT_EQ(FaultOf(coded, 10000), std::optional(c.fault));
        KeepAsFuzzSeed(std::string("lh5 ") + c.what, StoredItem("LH5", 10000, 0, coded));
    }
}

// A run of zero lengths may end exactly at the last literal/length symbol.
TEST(Lh5Damage, AZeroRunMayEndAtTheLastSymbol) {
    StreamBuilder b;
    // Code-length code: symbols 2 (a long zero run) and 3 (length 1), one bit each.
    b.Bits(16, 8).Bits(5, 4).Bits(3, 0).Bits(3, 0).Bits(3, 1).Bits(2, 0).Bits(3, 1);
    // Literals 0 and 1 get length 1, then 508 zeros end at symbol 510.
    b.Bits(9, 510).Bits(1, 1).Bits(1, 1).Bits(1, 0).Bits(9, 508 - 20);
    b.Bits(4, 0).Bits(4, 0); // one position symbol
    b.Bits(8, 0b01100101);   // eight literals
    EXPECT_EQ(Lh5Unpack(b.Done(), 8), (Bytes{0, 1, 1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(FaultOf(b.Done(), 8), std::nullopt);
}

// Code lengths of 16 bits, the longest, are sent as 7 and nine more 1 bits.
TEST(Lh5Damage, CodeLengthsOf16BitsAreAccepted) {
    StreamBuilder b;
    // A code-length code of lengths 1 to 15 and two of 16, which fills the code space.
    b.Bits(16, 3).Bits(5, 17);
    for (int len = 1; len <= 17; ++len) {
        const int l = std::min(len, 16);
        if (l < 7)
            b.Bits(3, uint32_t(l));
        else
            b.Bits(3, 7).Bits(l - 7 + 1, ((1u << (l - 7)) - 1) << 1);
        if (len == 3) b.Bits(2, 0);
    }
    b.Bits(9, 0).Bits(9, 'A'); // every symbol the literal 'A'
    b.Bits(4, 0).Bits(4, 0);
    EXPECT_EQ(Lh5Unpack(b.Done(), 3), Bytes(3, 'A'));
}

// The table builder's own refusals, which the expander's checks keep it from meeting.
TEST(Lh5Damage, TheTableBuilderRefusesWhatNoCompleteCodeGives) {
    lh5::DecodeTable<lh5::kNumT, 8> table;
    uint8_t lengths[1100] = {};
    EXPECT_TRUE(lh5::BuildDecodeTable(lengths, 1024, 8, table.primary, table.sub, 9));
    EXPECT_FALSE(lh5::BuildDecodeTable(lengths, 1025, 8, table.primary, table.sub, 9));
    // Lengths 1 to 15 and two of 16 fill the code space; so would 1 to 16 and two of 17,
    // but 16 bits is the most.
    for (int i = 0; i < 15; ++i)
        lengths[i] = static_cast<uint8_t>(i + 1);
    lengths[15] = lengths[16] = 16;
    EXPECT_TRUE(table.Build(lengths));
    lengths[16] = lengths[17] = 17;
    EXPECT_FALSE(table.Build(lengths));
    std::fill(std::begin(lengths), std::end(lengths), 0);
    // Two codes of 1 bit fill the code space; a length of 17 beside them is refused too.
    lengths[0] = lengths[1] = 1;
    EXPECT_TRUE(table.Build(lengths));
    lengths[2] = 17;
    EXPECT_FALSE(table.Build(lengths));
    std::fill(std::begin(lengths), std::end(lengths), 0);
    // 1, 2, ... 7 bits and four of 9 bits: the long codes lie under two primary entries,
    // which need two subtables.
    for (int i = 0; i < 7; ++i)
        lengths[i] = static_cast<uint8_t>(i + 1);
    for (int i = 7; i < 11; ++i)
        lengths[i] = 9;
    EXPECT_TRUE(lh5::BuildDecodeTable(lengths, lh5::kNumT, 8, table.primary, table.sub, 2));
    EXPECT_FALSE(lh5::BuildDecodeTable(lengths, lh5::kNumT, 8, table.primary, table.sub, 1));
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
