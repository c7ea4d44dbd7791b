// The LH5 coder on generated data: round trips at the sizes where the window slides and
// blocks end, and the fast match finder against a plain port of ar002's trie.

#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "Lh5ReferenceTrie.h"
#include "Lh5TestSupport.h"
#include "compress/Lh5BlockEncoder.h"
#include "compress/Lh5Parser.h"

namespace fw::compress {
namespace {

using namespace test;

// What the published coder writes: its trie run through the same coding loop.
Bytes ReferencePack(const Bytes& in) {
    Bytes out;
    MemorySource src(in.data(), in.size());
    VectorSink sink(out);
    auto trie = std::make_unique<ReferenceTrie>();
    auto blocks = std::make_unique<lh5::BlockEncoder>(sink);
    lh5::CodeAll(*trie, src, *blocks);
    return out;
}

// Bytes drawn from a small alphabet: long and overlapping matches, many of full length.
Bytes FewSymbols(size_t n, const char* alphabet, uint32_t seed) {
    std::mt19937 rng(seed);
    const size_t k = std::char_traits<char>::length(alphabet);
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<uint8_t>(alphabet[rng() % k]);
    return out;
}

// A period of `period` random bytes repeated, with a few bytes changed.
Bytes Periodic(size_t n, size_t period, uint32_t seed) {
    Bytes base = Random(period, seed);
    Bytes out(n);
    std::mt19937 rng(seed + 1);
    for (size_t i = 0; i < n; ++i)
        out[i] = rng() % 997 == 0 ? static_cast<uint8_t>(rng()) : base[i % period];
    return out;
}

// One prefix followed by every byte value: a trie node with 256 children.
Bytes AllFollowers(size_t repeats) {
    Bytes out;
    for (size_t r = 0; r < repeats; ++r)
        for (int c = 0; c < 256; ++c) {
            for (char ch : std::string("<td>"))
                out.push_back(static_cast<uint8_t>(ch));
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c * 7 + r));
        }
    return out;
}

// Sizes around the window (8192), the first fill (8448), the first slide (16384), the
// point where the item buffer sends a block of literals (about 14544 bytes), and more.
const size_t kSizes[] = {0,     1,     2,     3,     4,     255,   256,   257,   8191,
                         8192,  8193,  8447,  8448,  8449,  14543, 14544, 14545, 16383,
                         16384, 16385, 16639, 16640, 16641, 24576, 24832, 65536, 100001};

TEST(Lh5RoundTrip, GeneratedDataAtEveryBoundarySize) {
    for (size_t n : kSizes) {
        const std::vector<std::pair<const char*, Bytes>> inputs = {
            {"zeros", Bytes(n, 0)},
            {"random", Random(n, static_cast<uint32_t>(n))},
            {"text", TextLike(n, static_cast<uint32_t>(n) + 1)},
            {"two letters", FewSymbols(n, "ab", static_cast<uint32_t>(n))},
            {"period 256", Periodic(n, 256, static_cast<uint32_t>(n))},
        };
        for (const auto& [kind, in] : inputs) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
            const Bytes coded = Lh5Pack(in);
            EXPECT_EQ(coded.empty(), in.empty());
            EXPECT_EQ(Lh5Unpack(coded, static_cast<uint32_t>(in.size())), in);
        }
    }
}

TEST(Lh5RoundTrip, SizeZeroExpandsToNothingWithoutReading) {
    const Bytes garbage = Random(100, 5);
    EXPECT_TRUE(Lh5Unpack(garbage, 0).empty());
    EXPECT_TRUE(Lh5Pack({}).empty());
}

TEST(Lh5RoundTrip, AShorterSizeGivesThePrefix) {
    const Bytes in = TextLike(50000, 3);
    const Bytes coded = Lh5Pack(in);
    for (uint32_t n : {1u, 8191u, 8192u, 8193u, 30000u}) {
        EXPECT_EQ(Lh5Unpack(coded, n), Bytes(in.begin(), in.begin() + n));
    }
}

TEST(Lh5RoundTrip, SameOutputAsThePlainTrie) {
    std::vector<std::pair<std::string, Bytes>> inputs = {
        {"text 300000", TextLike(300000, 7)},
        {"all followers", AllFollowers(40)},
        {"period 8192", Periodic(40000, 8192, 9)},
        {"period 300", Periodic(70000, 300, 10)},
        {"four letters", FewSymbols(60000, "abcd", 11)},
        {"zeros then text", Bytes(20000, 0)},
    };
    inputs.back().second.resize(20000 + 30000);
    const Bytes tail = TextLike(30000, 12);
    std::copy(tail.begin(), tail.end(), inputs.back().second.begin() + 20000);
    // Inputs of 8193..8448 bytes: the last bytes are coded after the window has slid, with
    // the look-ahead past the end holding what the move left there.
    for (uint32_t seed = 0; seed < 24; ++seed) {
        const size_t n = 8193 + (seed * 37) % 256;
        inputs.emplace_back("space/a " + std::to_string(n), FewSymbols(n, " a", seed));
        inputs.emplace_back("text " + std::to_string(n), TextLike(n, seed));
    }
    const Bytes html = ReadFile(InteropDir() / "lh5" / "html_library_select.in");
    Bytes mutated = html;
    std::mt19937 rng(13);
    for (int i = 0; i < 200; ++i)
        mutated[rng() % mutated.size()] = static_cast<uint8_t>(rng());
    inputs.emplace_back("mutated html", mutated);

    for (const auto& [name, in] : inputs) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Lh5Pack(in), ReferencePack(in));
    }
}

// Generated pieces that drive the trie through its rare paths: runs longer than a match
// (full-length matches replace leaves), copies from just inside and just outside the
// window, copies of 256 bytes and more, small alphabets (nodes with few children) and
// all byte values (nodes with many).
Bytes Patchwork(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    auto below = [&rng](size_t k) { return static_cast<size_t>(rng() % k); };
    Bytes out;
    out.reserve(n + 1024);
    while (out.size() < n) {
        switch (below(5)) {
        case 0: { // bytes from an alphabet of 2, 4, 16 or 256 values
            const unsigned alphabets[] = {2, 4, 16, 256};
            const unsigned alphabet = alphabets[below(4)];
            for (size_t k = 1 + below(40); k > 0; --k)
                out.push_back(static_cast<uint8_t>('a' + rng() % alphabet));
            break;
        }
        case 1: // a run
            out.insert(out.end(), 1 + below(600), static_cast<uint8_t>(rng()));
            break;
        case 2:
        case 3: { // a copy of earlier bytes, maybe overlapping, maybe with one byte changed
            if (out.empty()) break;
            const size_t distances[] = {1 + below(16), 8190 + below(5), 1 + below(out.size())};
            const size_t d = std::min(distances[below(3)], out.size());
            const size_t len = below(3) == 0 ? 250 + below(300) : 3 + below(60);
            const size_t from = out.size() - d;
            for (size_t k = 0; k < len; ++k)
                out.push_back(out[from + k]);
            if (below(3) == 0) out[out.size() - 1 - below(len)] ^= 0x20;
            break;
        }
        default: { // markup-like words
            const Bytes words = TextLike(1 + below(200), static_cast<uint32_t>(rng()));
            out.insert(out.end(), words.begin(), words.end());
        }
        }
    }
    out.resize(n);
    return out;
}

TEST(Lh5RoundTrip, SameOutputAsThePlainTrieOnGeneratedPieces) {
    // Sizes at the window (8192), the first fill (8448), the first slide (16384) and the
    // end of its look-ahead (16640), then sizes drawn at random.
    std::vector<size_t> sizes = {8191,  8192,  8193,  8447,  8448,  8449,  16383,
                                 16384, 16385, 16639, 16640, 16641, 24576, 24832};
    std::mt19937 rng(21);
    while (sizes.size() < 120)
        sizes.push_back(1 + rng() % 60000);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Bytes in = Patchwork(sizes[i], static_cast<uint32_t>(1000 + i));
        SCOPED_TRACE("input " + std::to_string(i) + ", " + std::to_string(in.size()) + " bytes");
        const Bytes coded = Lh5Pack(in);
        ASSERT_EQ(coded, ReferencePack(in));
        ASSERT_EQ(Lh5Unpack(coded, static_cast<uint32_t>(in.size())), in);
    }
}

} // namespace
} // namespace fw::compress
