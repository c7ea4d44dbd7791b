#include "compress/Lzh.h"
#include "TestData.h"
#include "compress/Error.h"

#include <gtest/gtest.h>

namespace fw::compress {
namespace {

using test::Bytes;

Bytes Compress(const Bytes& data) {
    return test::RunCoder(data, LzhCompress);
}

Bytes Expand(const Bytes& coded, size_t size) {
    return test::RunCoder(coded, [size](ByteSource& in, ByteSink& sink) {
        LzhExpand(in, sink, static_cast<uint32_t>(size));
    });
}

TEST(Lzh, RoundTrips) {
    std::vector<Bytes> inputs = {{},
                                 {'a'},
                                 test::Bytes_("      x"),
                                 test::TextLike(100000, 1),
                                 test::Random(20000, 2),
                                 Bytes(300000, 0)};
    for (const auto& data : inputs) {
        Bytes coded = Compress(data);
        EXPECT_EQ(Expand(coded, data.size()), data) << "size " << data.size();
    }
}

} // namespace
} // namespace fw::compress

#include "LzhReference.h"

namespace fw::compress {
namespace {

// Every reference stream of the LZHUF coder expands to its input, and the plain
// 256-root reference compressor rebuilds those streams bit for bit.
TEST(Lzh, ReferenceStreamsExpandToTheirInputs) {
    auto dir = test::InteropDir() / "lzh";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << "no reference data at " << dir;
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".lzh") continue;
        Bytes input = test::ReadFile(std::filesystem::path(entry.path()).replace_extension(".in"));
        Bytes coded = test::ReadFile(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(Expand(coded, input.size()), input);
        EXPECT_EQ(test::ReferenceLzh(false).Compress(input), coded);
        EXPECT_EQ(Expand(Compress(input), input.size()), input);
        ++seen;
    }
    EXPECT_GT(seen, 10);
}

// The fast match finder (hashed roots, recorded common prefixes) finds the same matches as
// plain comparisons in the same 4096 trees, so the streams are identical.
TEST(Lzh, SameOutputAsPlainSearchOfHashedTrees) {
    std::vector<Bytes> inputs = {test::TextLike(200000, 7), test::Random(5000, 8),
                                 Bytes(70000, ' '), test::Bytes_("abcabcabcabd      abcab")};
    // Few distinct bytes: many equal prefixes, deep trees and many deletions of inner nodes.
    Bytes skewed(150000);
    std::mt19937 rng(9);
    for (auto& b : skewed)
        b = "ab  \n"[rng() % 5];
    inputs.push_back(skewed);
    for (auto path :
         {"gpl3.in", "html_library_select.in", "huffdepth17.in", "tail_beyond_eof.in"}) {
        inputs.push_back(test::ReadFile(test::InteropDir() / "lzh" / path));
    }
    for (const auto& data : inputs) {
        EXPECT_EQ(Compress(data), test::ReferenceLzh(true).Compress(data)) << data.size();
    }
}

TEST(Lzh, LeadingSpacesAreOneMatchIntoThePresetDictionary) {
    for (int spaces : {3, 17, 60}) {
        Bytes data(spaces, ' ');
        data.push_back('x');
        Bytes coded = Compress(data);
        // Spaces of the preset dictionary: one match symbol and a position, then 'x'.
        EXPECT_LT(coded.size(), 6u) << spaces;
        EXPECT_EQ(Expand(coded, data.size()), data);
    }
}

TEST(Lzh, TruncatedStreamStillGivesExactlyTheSize) {
    Bytes data = test::TextLike(50000, 3);
    Bytes coded = Compress(data);
    coded.resize(coded.size() / 2);
    Bytes out = Expand(coded, data.size());
    EXPECT_EQ(out.size(), data.size());
    EXPECT_EQ(Expand(coded, 0).size(), 0u);
}

} // namespace
} // namespace fw::compress
