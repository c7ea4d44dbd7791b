// Expansion of whole items in memory (the road of served pages) against the streaming
// expander: the same bytes for every size around the points where it switches between
// its window and the destination, the same refusals for damaged streams, and the byte
// sum against a plain loop.

#include <random>

#include <gtest/gtest.h>

#include "Lh5TestSupport.h"
#include "compress/Checksum.h"
#include "compress/Error.h"
#include "compress/ItemCoder.h"
#include "compress/Lh5ExpandMemory.h"
#include "compress/Methods.h"

namespace fw::compress {
namespace {

using namespace test;

// Text with long runs of one byte, so that 256-byte matches fall on every boundary.
Bytes MatchHeavy(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out;
    Bytes text = TextLike(n, seed);
    size_t t = 0;
    while (out.size() < n) {
        if (rng() % 4 == 0) {
            out.insert(out.end(), 200 + rng() % 400, static_cast<uint8_t>('a' + rng() % 3));
        } else {
            size_t k = std::min<size_t>(50 + rng() % 300, text.size() - t);
            out.insert(out.end(), text.begin() + t, text.begin() + t + k);
            t = (t + k) % (text.size() - 400);
        }
    }
    out.resize(n);
    return out;
}

// "ok" and the bytes, or the name of the refusal.
std::pair<std::string, Bytes> Streamed(const Bytes& coded, uint32_t size) {
    try {
        return {"ok", Lh5Unpack(coded, size)};
    } catch (const DecodeError&) {
        return {"bad", {}};
    }
}

TEST(Lh5ExpandMemory, SameBytesAsTheStreamingExpanderAtEverySwitchPoint) {
    const size_t sizes[] = {1,          21,    255,   8191,  8192,       8193,
                            8192 + 271, 8463,  8464,  8465,  8192 + 600, 16383,
                            16384,      16385, 40000, 65536, 70001,      300000};
    for (size_t size : sizes) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            const Bytes data = seed == 3 ? TextLike(size, seed) : MatchHeavy(size, seed);
            const Bytes coded = Lh5Pack(data);
            const auto got = ExpandInMemory(coded, static_cast<uint32_t>(size));
            ASSERT_EQ(got.first, "ok") << size;
            EXPECT_EQ(got.second, data) << size << " " << seed;

            Bytes item;
            ItemCoder().CompressBytes(data, item, kMethodLh5);
            EXPECT_EQ(ItemCoder().ExpandBytes(item), data) << size << " " << seed;
        }
    }
}

TEST(Lh5ExpandMemory, DamagedStreamsGiveWhatTheStreamingExpanderGives) {
    const Bytes data = MatchHeavy(30000, 7);
    const Bytes coded = Lh5Pack(data);
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = coded;
        if (round % 3 == 0) {
            damaged.resize(rng() % coded.size());
        } else {
            for (int k = 0; k < 1 + round % 4; ++k)
                damaged[rng() % damaged.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        }
        // Sizes below, at and far above what the data holds.
        for (uint32_t size : {9000u, 30000u, 200000u}) {
            EXPECT_EQ(ExpandInMemory(damaged, size), Streamed(damaged, size))
                << "round " << round << " size " << size;
        }
    }
}

TEST(Lh5ExpandMemory, StoredItemsRefusedAsByTheStreams) {
    const Bytes data = MatchHeavy(50000, 5);
    Bytes item;
    ItemCoder().CompressBytes(data, item, kMethodLh5);
    // What an expansion gave: the input again, other bytes, or the error's kind.
    auto outcome = [&data](auto expand) -> std::string {
        try {
            return expand() == data ? "same" : "other";
        } catch (const ChecksumError&) {
            return "checksum";
        } catch (const DecodeError&) {
            return "table";
        } catch (const LockedItemError&) {
            return "locked";
        }
    };
    auto viaStreams = [&outcome](const Bytes& bytes) {
        return outcome([&bytes] {
            Bytes out;
            SpanStream source(bytes);
            VectorStream dest(out);
            ItemCoder().ExpandStream(dest, source);
            return out;
        });
    };
    auto viaBytes = [&outcome](const Bytes& bytes) {
        return outcome([&bytes] { return ItemCoder().ExpandBytes(bytes); });
    };
    struct Case {
        size_t at; // byte changed
        uint8_t xor_;
    } cases[] = {
        {8, 1},                  // the uncompressed size one more
        {10, 0x80},              // the size far beyond what the coded bytes can hold
        {11, 0x80},              // a negative size
        {13, 1},                 // the checksum
        {17, 1},                 // a locked item
        {item.size() - 1, 0x10}, // the coded bytes
        {item.size() / 2, 0x04},
    };
    for (const Case& c : cases) {
        Bytes bad = item;
        bad[c.at] ^= c.xor_;
        EXPECT_EQ(viaBytes(bad), viaStreams(bad)) << c.at;
        EXPECT_NE(viaBytes(bad), "same") << c.at;
    }
    EXPECT_EQ(viaBytes(item), "same");
}

TEST(Checksum, ByteSumMatchesAPlainLoop) {
    Bytes data = Random(5000, 3);
    for (size_t offset = 0; offset < 32; ++offset) {
        for (size_t n : {0, 1, 7, 8, 15, 16, 17, 31, 33, 63, 64, 65, 127, 129, 1000, 4096, 4960}) {
            uint32_t plain = 123;
            for (size_t i = 0; i < n; ++i)
                plain += data[offset + i];
            EXPECT_EQ(AddByteSum(123, data.data() + offset, n), plain) << offset << " " << n;
            EXPECT_EQ(AddByteSumFast(123, data.data() + offset, n), plain) << offset << " " << n;
        }
    }
    // Past 2^32 the sum wraps.
    const Bytes ones(17'000'000, 0xFF);
    EXPECT_EQ(AddByteSum(0, ones.data(), ones.size()), static_cast<uint32_t>(17'000'000ull * 255));
    EXPECT_EQ(AddByteSumFast(0, ones.data(), ones.size()),
              static_cast<uint32_t>(17'000'000ull * 255));
}

// The shared result of an item is what ExpandBytes gives, or the same refusal.
TEST(Lh5ExpandMemory, SharedBytesAreTheBytesOrTheRefusalOfExpandBytes) {
    const Bytes text = MatchHeavy(40000, 9);
    auto item = [&](int method, const Bytes& data) {
        Bytes out;
        ItemCoder().CompressBytes(data, out, method);
        return out;
    };
    Bytes badSum = item(kMethodLh5, text);
    badSum[13] ^= 1;
    Bytes badStream = item(kMethodLh5, text);
    badStream[badStream.size() / 2] ^= 0x10;
    const std::pair<const char*, Bytes> cases[] = {
        {"lh5", item(kMethodLh5, text)},       {"lh5, empty", item(kMethodLh5, {})},
        {"rle", item(kMethodRle, text)},       {"lzh", item(kMethodLzh, text)},
        {"plain, no header", Bytes_("short")}, {"lh5, bad sum", badSum},
        {"lh5, damaged", badStream},
    };
    auto outcome = [](auto expand) -> std::string {
        try {
            return "ok " + std::to_string(expand());
        } catch (const fw::compress::Error& e) {
            return e.what();
        }
    };
    for (const auto& [what, bytes] : cases) {
        const std::string viaVector = outcome([&] {
            const Bytes out = ItemCoder().ExpandBytes(bytes);
            return AddByteSum(0, out.data(), out.size()) ^ out.size();
        });
        const std::string viaShared = outcome([&] {
            const SharedBytes out = ItemCoder().ExpandShared(bytes);
            return AddByteSum(0, out.data(), out.size()) ^ out.size();
        });
        EXPECT_EQ(viaShared, viaVector) << what;
    }
}

} // namespace
} // namespace fw::compress
