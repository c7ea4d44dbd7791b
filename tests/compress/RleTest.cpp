/*
 * Checks the run-length coder against fixed coded forms and by round trips, running each coder
 * over in-memory bytes through RunCoder.
 */
#include "compress/Rle.h"
#include "TestData.h"

#include <gtest/gtest.h>

namespace fw::compress {
namespace {

using test::Bytes;

Bytes Compress(const Bytes& data) {
    return test::RunCoder(data, RleCompress);
}

Bytes Expand(const Bytes& coded) {
    return test::RunCoder(coded, [](ByteSource& in, ByteSink& sink) { RleExpand(in, sink); });
}

Bytes Repeat(uint8_t b, size_t n) {
    return Bytes(n, b);
}

// As the cases expect, a run of three or more becomes the byte, the escape 0x94 and a count,
// capped at 255. For example, 300 becomes 255 plus 45, with the byte restated before the second
// piece. A run of two stays literal, and a literal 0x94 is written as 0x94 0.
TEST(Rle, CodedForms) {
    struct Case {
        Bytes input, coded;
    } cases[] = {
        {Repeat(0x41, 5), {0x41, 0x94, 5}},
        {Repeat(0x41, 2), {0x41, 0x41}},
        {Repeat(0x41, 3), {0x41, 0x94, 3}},
        {{0x94}, {0x94, 0}},
        {Repeat(0x94, 3), {0x94, 0, 0x94, 0, 0x94, 0}},
        {Repeat('c', 300), {'c', 0x94, 255, 'c', 0x94, 45}},
        // The first byte is never a repeat of the initial last byte 0.
        {{0, 0, 0}, {0, 0x94, 3}},
        {{'a', 'b', 'b', 'b', 'b', 0x94, 'b'}, {'a', 'b', 0x94, 4, 0x94, 0, 'b'}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compress(c.input), c.coded);
        EXPECT_EQ(Expand(c.coded), c.input);
    }
}

TEST(Rle, LoneEscapeAtTheEndStandsForItself) {
    EXPECT_EQ(Expand({'x', 0x94}), (Bytes{'x', 0x94}));
}

TEST(Rle, RoundTrips) {
    Bytes runs;
    // Run lengths cycle from 1 to 300, so short runs, literal pairs and runs split at 255 all
    // occur.
    for (int i = 0; i < 2000; ++i)
        runs.insert(runs.end(), static_cast<size_t>(i % 300 + 1), static_cast<uint8_t>(i * 37));
    for (const auto& data : {runs, test::Random(30000, 4), test::TextLike(30000, 5)})
        EXPECT_EQ(Expand(Compress(data)), data);
}

} // namespace
} // namespace fw::compress
