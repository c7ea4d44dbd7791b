#include "core/ReadAheadCache.h"
#include "core/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file whose byte at offset i is i * 7 + i / 251 (so shifted ranges differ).
class ReadAheadCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = (fs::temp_directory_path() /
                 ("fw-cache-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
        MakeFile(file_, 600000);
        open_ = fw::ReadOnlyFile::Open(file_);
    }
    void TearDown() override {
        fs::remove(file_);
        fs::remove(file_ + ".2");
    }

    static std::uint8_t ByteAt(std::int64_t i) { return std::uint8_t(i * 7 + i / 251); }
    static void MakeFile(const std::string& path, std::int64_t size, int salt = 0) {
        std::vector<char> bytes(static_cast<std::size_t>(size));
        for (std::int64_t i = 0; i < size; ++i)
            bytes[std::size_t(i)] = char(ByteAt(i) + salt);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(size));
    }
    static bool Same(const fw::StoredBytes& got, std::int64_t offset, std::int64_t n) {
        if (std::int64_t(got.size) != n) return false;
        for (std::int64_t i = 0; i < n; ++i)
            if (got.data[std::size_t(i)] != ByteAt(offset + i)) return false;
        return true;
    }

    std::string file_;
    std::shared_ptr<const fw::ReadOnlyFile> open_;
};

TEST_F(ReadAheadCacheTest, FilesCloseTogetherComeFromOneSlot) {
    fw::ReadAheadCache cache;
    cache.Configure(8, 131072);
    EXPECT_TRUE(Same(cache.Fetch(*open_, 1000, 5000), 1000, 5000));
    EXPECT_TRUE(Same(cache.Fetch(*open_, 6000, 20000), 6000, 20000));
    EXPECT_TRUE(Same(cache.Fetch(*open_, 1000 + 131072 - 10, 10), 1000 + 131072 - 10, 10));
    EXPECT_EQ(cache.Misses(), 1);
    EXPECT_EQ(cache.Hits(), 2);
    // Starting inside the slot but ending beyond it: a miss, and a new slot from there.
    EXPECT_TRUE(Same(cache.Fetch(*open_, 131000, 2000), 131000, 2000));
    EXPECT_EQ(cache.Misses(), 2);
    ASSERT_EQ(cache.Slots().size(), 2u);
    EXPECT_EQ(cache.Slots()[1].start, 131000);
    EXPECT_TRUE(Same(cache.Fetch(*open_, 0, 0), 0, 0));
}

TEST_F(ReadAheadCacheTest, LargeRequestsAreReadDirectlyEveryTime) {
    fw::ReadAheadCache cache;
    cache.Configure(8, 131072);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Same(cache.Fetch(*open_, 10, 131072), 10, 131072));
        EXPECT_TRUE(Same(cache.Fetch(*open_, 10, 200000), 10, 200000));
    }
    EXPECT_EQ(cache.Misses(), 4);
    EXPECT_EQ(cache.Hits(), 0);
    EXPECT_TRUE(cache.Slots().empty());
}

TEST_F(ReadAheadCacheTest, FirstInFirstOutEvenForTheBusiestSlot) {
    fw::ReadAheadCache cache;
    cache.Configure(8, 1000);
    for (int k = 0; k < 5; ++k)
        cache.Fetch(*open_, 0, 10); // slot 0 gets all the hits
    for (int s = 1; s < 8; ++s)
        cache.Fetch(*open_, s * 10000, 10);
    EXPECT_EQ(cache.Slots().size(), 8u);
    cache.Fetch(*open_, 90000, 10); // the ninth slot
    const auto slots = cache.Slots();
    ASSERT_EQ(slots.size(), 8u);
    EXPECT_EQ(slots.front().start, 10000);
    EXPECT_EQ(slots.back().start, 90000);
    const auto misses = cache.Misses();
    cache.Fetch(*open_, 5, 10);
    EXPECT_EQ(cache.Misses(), misses + 1);
}

TEST_F(ReadAheadCacheTest, SlotCountAndSizeLimits) {
    struct Case {
        std::int32_t count, size;
        std::size_t slotsAfter;
        std::int64_t hits;
    };
    // Three fetches: 0 (miss), 50000 (miss), 0 again.
    const Case cases[] = {
        {0, 1000, 1, 0}, // at most one slot: the second replaced the first
        {-3, 1000, 1, 0}, {2, 1000, 2, 1}, {8, 0, 0, 0}, // nothing cached
        {8, -5, 0, 0},
    };
    for (const auto& c : cases) {
        fw::ReadAheadCache cache;
        cache.Configure(c.count, c.size);
        EXPECT_TRUE(Same(cache.Fetch(*open_, 0, 100), 0, 100));
        EXPECT_TRUE(Same(cache.Fetch(*open_, 50000, 100), 50000, 100));
        EXPECT_TRUE(Same(cache.Fetch(*open_, 0, 100), 0, 100));
        EXPECT_EQ(cache.Slots().size(), c.slotsAfter) << c.count << "/" << c.size;
        EXPECT_EQ(cache.Hits(), c.hits) << c.count << "/" << c.size;
        EXPECT_EQ(cache.Hits() + cache.Misses(), 3);
    }
}

TEST_F(ReadAheadCacheTest, EndOfFileOtherFilesAndErrors) {
    fw::ReadAheadCache cache;
    cache.Configure(8, 131072);
    // The slot near the end holds only what the file has.
    EXPECT_TRUE(Same(cache.Fetch(*open_, 599000, 100), 599000, 100));
    ASSERT_EQ(cache.Slots().size(), 1u);
    EXPECT_EQ(cache.Slots()[0].Length(), 1000);
    EXPECT_EQ(cache.Slots()[0].capacity, 131072);
    EXPECT_TRUE(Same(cache.Fetch(*open_, 599900, 100), 599900, 100));
    EXPECT_EQ(cache.Hits(), 1);
    // Past the end: a shorter result, and no slot of nothing.
    EXPECT_TRUE(Same(cache.Fetch(*open_, 599950, 100), 599950, 50));
    EXPECT_EQ(cache.Fetch(*open_, 700000, 100).size, 0u);
    EXPECT_EQ(cache.Fetch(*open_, 700000, 500000).size, 0u);
    EXPECT_EQ(cache.Slots().size(), 2u);

    // The same offsets of another eBook are never served from this one's slots.
    MakeFile(file_ + ".2", 1000, 1);
    const auto other = cache.Fetch(*fw::ReadOnlyFile::Open(file_ + ".2"), 599000 - 599000, 10);
    ASSERT_EQ(other.size, 10u);
    EXPECT_EQ(other.data[0], std::uint8_t(ByteAt(0) + 1));

    EXPECT_THROW(fw::ReadOnlyFile::Open(file_ + ".missing"), fw::FormatError);
    EXPECT_THROW(cache.Fetch(*open_, -1, 10), std::invalid_argument);
    EXPECT_THROW(cache.Fetch(*open_, 0, -10), std::invalid_argument);
}

// The open file is read, not the name: a file renamed over it meanwhile (a recompile to
// the same path) is not seen, neither in new slots nor in direct reads.
TEST_F(ReadAheadCacheTest, AFileRenamedOverTheOpenOneIsNotRead) {
    fw::ReadAheadCache cache;
    cache.Configure(8, 1000);
    EXPECT_TRUE(Same(cache.Fetch(*open_, 0, 10), 0, 10));
    MakeFile(file_ + ".2", 600000, 1);
    fs::rename(file_ + ".2", file_);
    EXPECT_TRUE(Same(cache.Fetch(*open_, 5, 10), 5, 10));             // the slot read before
    EXPECT_TRUE(Same(cache.Fetch(*open_, 50000, 10), 50000, 10));     // a new slot
    EXPECT_TRUE(Same(cache.Fetch(*open_, 70000, 5000), 70000, 5000)); // a direct read
    EXPECT_EQ(cache.Misses(), 3);
}

// Fetched bytes share their slot's memory. A slot that goes lends its memory to the next
// one only when no fetch holds it any more: the bytes handed out never change.
TEST_F(ReadAheadCacheTest, SharedBytesOutliveTheirSlot) {
    fw::ReadAheadCache cache;
    cache.Configure(1, 1000);
    const fw::StoredBytes first = cache.Fetch(*open_, 0, 100);
    for (std::int64_t at : {50000, 90000, 130000}) // each replaces the only slot
        EXPECT_TRUE(Same(cache.Fetch(*open_, at, 100), at, 100)) << at;
    EXPECT_TRUE(Same(first, 0, 100));
    EXPECT_EQ(cache.Misses(), 4);
    // Large requests come in a buffer of their own.
    const fw::StoredBytes large = cache.Fetch(*open_, 10, 5000);
    EXPECT_TRUE(Same(large, 10, 5000));
    EXPECT_TRUE(Same(cache.Fetch(*open_, 130010, 50), 130010, 50));
    EXPECT_EQ(cache.Hits(), 1);
}

} // namespace
