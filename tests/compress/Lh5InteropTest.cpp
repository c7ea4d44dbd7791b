// The LH5 coder against data made by other programs: the ar002 coder's raw streams and
// the lh5 members of LHA archives written by many archivers.

#include <gtest/gtest.h>

#include "Lh5TestSupport.h"
#include "compress/Error.h"

namespace fw::compress {
namespace {

using namespace test;

constexpr int kHeaderSize = 21;
constexpr uint64_t kMaxItemSize = 0x7FFFFFFF; // a stored item's size field is signed 32-bit

std::filesystem::path Lh5Dir() {
    return InteropDir() / "lh5";
}

std::vector<TsvRow> ReferenceRows() {
    auto rows = ReadTsv(Lh5Dir() / "MANIFEST.tsv");
    EXPECT_GE(rows.size(), 18u);
    return rows;
}

TEST(Lh5Interop, ReferenceStreamsExpandToTheirInputs) {
    for (const auto& row : ReferenceRows()) {
        SCOPED_TRACE(row[0]);
        const Bytes in = ReadFile(Lh5Dir() / (row[0] + ".in"));
        const Bytes coded = ReadFile(Lh5Dir() / (row[0] + ".lh5"));
        ASSERT_EQ(in.size(), std::stoul(row[1]));
        ASSERT_EQ(coded.size(), std::stoul(row[2]));
        EXPECT_EQ(Lh5Unpack(coded, static_cast<uint32_t>(in.size())), in);

        // The same through a source that gives one or three bytes at a time.
        for (size_t chunk : {1, 3}) {
            Bytes out;
            TrickleSource src(coded, chunk);
            VectorSink sink(out);
            Lh5Expand(src, sink, static_cast<uint32_t>(in.size()));
            EXPECT_EQ(out, in) << "chunk " << chunk;
        }
    }
}

TEST(Lh5Interop, CompressingEachInputGivesTheReferenceStream) {
    for (const auto& row : ReferenceRows()) {
        SCOPED_TRACE(row[0]);
        const Bytes in = ReadFile(Lh5Dir() / (row[0] + ".in"));
        const Bytes coded = ReadFile(Lh5Dir() / (row[0] + ".lh5"));
        EXPECT_EQ(Lh5Pack(in), coded);

        // Within a stored item's budget the same bytes, else the coder gives up.
        const size_t budget = in.size() > kHeaderSize ? in.size() - kHeaderSize : 0;
        if (coded.size() <= budget) {
            EXPECT_EQ(Lh5Pack(in, budget), coded);
        } else {
            EXPECT_THROW(Lh5Pack(in, budget), UnableToCompressError);
        }

        // Input arriving in small pieces changes nothing.
        Bytes out;
        TrickleSource src(in, 7);
        VectorSink sink(out);
        Lh5Compress(src, sink);
        EXPECT_EQ(out, coded);
    }
}

// Expands one manifest member. Returns "out of range" for a size a stored item cannot
// describe, "error: ..." when the expander refuses the data, else "crc XXXX".
std::string ExpandMember(const TsvRow& row) {
    const uint64_t size = std::stoull(row[5]);
    if (size > kMaxItemSize) return "out of range";
    const Bytes archive = ReadFile(InteropDir() / "lha" / row[0]);
    const size_t offset = std::stoul(row[3]);
    const size_t coded = std::stoul(row[4]);
    // A damaged archive may end before the member's coded data does.
    const size_t available = offset < archive.size() ? std::min(coded, archive.size() - offset) : 0;
    MemorySource src(archive.data() + offset, available);
    CountingSink sink;
    try {
        Lh5Expand(src, sink, static_cast<uint32_t>(size));
    } catch (const DecodeError& e) {
        return std::string("error: ") + e.what();
    }
    EXPECT_EQ(sink.count, size);
    char buf[16];
    std::snprintf(buf, sizeof buf, "crc %04X", sink.crc);
    return buf;
}

TEST(Lh5Interop, LhaArchiveMembersMatchTheirStoredCrc) {
    const auto rows = ReadTsv(InteropDir() / "lha" / "MANIFEST.tsv");
    ASSERT_GE(rows.size(), 40u);
    int checked = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " " + row[1]);
        const std::string result = ExpandMember(row);
        const std::string note = row[12];
        if (std::stoull(row[5]) > kMaxItemSize) {
            EXPECT_EQ(result, "out of range");
        } else if (note.find("truncated") != std::string::npos ||
                   note.find("damaged") != std::string::npos) {
            // Damaged on purpose: refused, or at least not passed as good.
            EXPECT_NE(result, "crc " + row[6]);
        } else {
            EXPECT_EQ(result, "crc " + row[6]);
            ++checked;
        }
    }
    EXPECT_GE(checked, 40);
}

} // namespace
} // namespace fw::compress
