/*
 * Tests ByteReader and ByteWriter over memory buffers and over open files. Integers are coded
 * little-endian both ways. Error text chains the input name, any Scope labels and the field name.
 * A Window narrows the region a reader may use and gives it back when it closes, and writers can
 * seek back to replace bytes. File reads must match memory reads around the file's buffer, after
 * the file shrinks, and when several readers share one ReadOnlyFile. Failures are FormatError, and
 * ErrorOf turns them into text so the tests can compare messages.
 */
#include "common/TempDir.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

using fw::ByteReader;
using fw::ByteWriter;
using fw::FormatError;

// Runs f and returns the text of the FormatError it throws, or "(no error)" when it returns
// normally; any other exception type passes through and fails the test instead of being matched.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FormatError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ByteStreams, IntegersAreLittleEndianBothWays) {
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.WriteU8(0xAB);
    w.WriteU16(0x1234);
    w.WriteI32(-2);
    w.WriteU32(0x01020304);
    w.WriteZeros(3);
    // Worked layout: AB, then 0x1234 as 34 12, -2 in two's complement as FE FF FF FF, 0x01020304
    // as 04 03 02 01, then three zeros; 1 + 2 + 4 + 4 + 3 = 14 bytes, which position() must also
    // report.
    const std::vector<uint8_t> expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF,
                                           0x04, 0x03, 0x02, 0x01, 0,    0,    0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(w.position(), expected.size());

    ByteReader r(std::span<const uint8_t>(bytes), "buf");
    EXPECT_EQ(r.ReadU8("a"), 0xAB);
    EXPECT_EQ(r.ReadU16("b"), 0x1234);
    EXPECT_EQ(r.ReadI32("c"), -2);
    EXPECT_EQ(r.ReadU32("d"), 0x01020304u);
    // Eleven bytes were consumed, so only the three zeros from WriteZeros remain.
    EXPECT_EQ(r.remaining(), 3u);
}

TEST(ByteStreams, ShortReadNamesInputScopeFieldAndPlace) {
    const std::vector<uint8_t> bytes = {1, 2, 3};
    ByteReader r(bytes, "site.exe");
    r.Skip(1, "x");
    // Scope labels stack outermost first, between the input name and the field name, as the
    // expected message shows.
    ByteReader::Scope outer(r, "catalog entry 12");
    {
        ByteReader::Scope inner(r, "options record");
        // After Skip(1) the reader is at offset 1 with 2 of the 3 bytes left, so the 4-byte read
        // fails, and it fails without moving the position.
        EXPECT_EQ(ErrorOf([&] { r.ReadI32("Width"); }),
                  "site.exe: catalog entry 12: options record: Width: needs 4 bytes at offset "
                  "1, only 2 left");
    }
    // The inner label is gone once its scope ends; the failed read moved nothing.
    EXPECT_EQ(r.position(), 1u);
    // A request of 2^31 bytes is reported with its full count, so the size check neither wraps nor
    // cuts the count to 32 bits.
    EXPECT_EQ(ErrorOf([&] { r.ReadBytes(uint64_t(1) << 31, "data"); }),
              "site.exe: catalog entry 12: data: needs 2147483648 bytes at offset 1, only 2 left");
}

TEST(ByteStreams, LabelMadeOnlyForAMessage) {
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    ByteReader r(bytes, "site.exe");
    int made = 0;
    std::string name;
    // The label is a callable that is built only when an error message needs it, so a read that
    // succeeds never calls it; it reads name as it stands at the failing read, not at the time the
    // Scope was made.
    ByteReader::Scope scope(r, [&] {
        ++made;
        return "catalog entry 3 (" + name + ")";
    });
    // Five bytes: the 4-byte read takes 01 02 03 04, which leaves one byte, so the 2-byte read at
    // offset 4 fails.
    EXPECT_EQ(r.ReadI32("x"), 0x04030201);
    EXPECT_EQ(made, 0);
    name = "/site/a.htm";
    EXPECT_EQ(ErrorOf([&] { r.ReadU16("y"); }),
              "site.exe: catalog entry 3 (/site/a.htm): y: needs 2 bytes at offset 4, only 1 left");
    EXPECT_EQ(made, 1);
}

TEST(ByteStreams, WindowNarrowsAndRestoresTheRegion) {
    const std::vector<uint8_t> bytes = {0, 1, 2, 3, 4, 5, 6, 7};
    ByteReader r(bytes, "buf");
    {
        // Window(r, 2, 5) limits the reader to offsets 2 up to 5 and starts it at 2, leaving 3
        // bytes. A 4-byte read, a seek to 6 past the end, a seek to 1 before the start, and a
        // nested window reaching back to 1 all throw.
        ByteReader::Window window(r, 2, 5, "part");
        EXPECT_EQ(r.position(), 2u);
        EXPECT_EQ(r.remaining(), 3u);
        EXPECT_THROW(r.ReadI32("v"), FormatError);
        EXPECT_THROW(r.Seek(6, "v"), FormatError);
        EXPECT_THROW(r.Seek(1, "v"), FormatError);
        EXPECT_THROW(ByteReader::Window(r, 1, 4, "outside"), FormatError);
        // The skip moves the reader to 4. When the window closes, the bounds return to 0..8 but
        // the position stays at 4, as the read of bytes 4..7 below shows.
        r.Skip(2, "v");
    }
    EXPECT_EQ(r.begin(), 0u);
    EXPECT_EQ(r.end(), 8u);
    EXPECT_EQ(r.position(), 4u);
    EXPECT_EQ(r.ReadI32("v"), 0x07060504);
}

// Fixture that gives each test its own temporary folder; dir_ is initialised from temp_, so temp_
// must stay declared before it.
class TempDir : public ::testing::Test {
protected:
    fw::test::TempDir temp_;
    std::filesystem::path dir_{temp_.path()};
};

using ByteStreamFiles = TempDir;

TEST_F(ByteStreamFiles, FileWriterAndReaderAgreeWithMemory) {
    const std::string path = (dir_ / "out.bin").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The writer wraps a FILE* that the test closes itself, so Flush must come before fclose
        // or buffered bytes may never reach the file.
        ByteWriter w(f, path);
        w.WriteText("head");
        w.WriteI32(0x11223344);
        EXPECT_EQ(w.position(), 8u);
        w.Flush();
        std::fclose(f);
    }
    ByteReader r = ByteReader::OpenFile(path);
    // Eight bytes: the four text bytes and one 32-bit integer.
    EXPECT_EQ(r.inputSize(), 8u);
    r.Seek(4, "v");
    EXPECT_EQ(r.ReadI32("v"), 0x11223344);
    r.Seek(0, "v");
    EXPECT_EQ(r.ReadText(4, "v"), "head");
    r.Skip(4, "v");
    // After Skip(4) from offset 4 the reader sits at 8, the end of the input, so even a one-byte
    // read fails.
    EXPECT_THROW(r.ReadU8("v"), FormatError);

    // A writer on an open file counts positions from where the file stands.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    {
        // The file was opened for appending and stands at 8, so the new writer starts at 8; two
        // more bytes make the file 10 bytes long.
        ByteWriter w(f, path);
        EXPECT_EQ(w.position(), 8u);
        w.WriteU16(7);
        w.Flush();
    }
    std::fclose(f);
    EXPECT_EQ(std::filesystem::file_size(path), 10u);
}

// A header written first and filled in later: the writer moves back over bytes it wrote,
// replaces them, and goes on at the end; never past what it wrote.
TEST_F(ByteStreamFiles, WritersMoveBackToReplaceWhatTheyWrote) {
    const std::string path = (dir_ / "patched.bin").string();
    std::vector<uint8_t> bytes = {9};
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ByteWriter file(f, path);
        ByteWriter vector(bytes, "memory");
        // The same steps run on a file writer and on a memory writer whose vector already holds
        // one byte. The memory writer therefore starts at position 1, and its seeks count from the
        // start of the vector.
        for (ByteWriter* w : {&file, &vector}) {
            const uint64_t start = w->position();
            w->WriteI32(0);
            w->WriteText("body");
            const uint64_t end = w->position();
            // Seeking back to start and writing 4 bytes overwrites the zero placeholder, and the
            // position afterwards is start + 4, not the old end.
            w->Seek(start);
            w->WriteI32(0x01020304);
            EXPECT_EQ(w->position(), start + 4);
            w->Seek(end);
            w->WriteText("!");
            // end + 2 lies past the last byte written, so the seek throws rather than leaving a
            // gap of unwritten bytes.
            EXPECT_THROW(w->Seek(end + 2), std::runtime_error);
        }
        file.Flush();
        std::fclose(f);
    }
    const std::string expected = std::string("\x04\x03\x02\x01") + "body!";
    EXPECT_EQ(fw::test::ReadText(path), expected);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()), expected);
    // The byte that was in the vector before the writer was made stays untouched.
    EXPECT_EQ(bytes[0], 9);
}

// File input is read through a buffer of 64 KiB: reads that straddle its end, reads
// behind it after a seek back, large reads past it and reads up to the last byte give
// what the same bytes in memory give.
TEST_F(ByteStreamFiles, FileReadsAgreeWithMemoryAroundTheBuffer) {
    const std::string path = (dir_ / "big.bin").string();
    // 200000 bytes is a little over three buffers of 64 KiB. The pattern shifts as i grows, so a
    // read from the wrong offset gives different bytes.
    std::vector<uint8_t> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ByteReader file = ByteReader::OpenFile(path);
    ByteReader memory(std::span<const uint8_t>(bytes), path);
    const uint64_t kib64 = 65536;
    struct Step {
        uint64_t at;
        uint64_t count; // read as ReadBytes; 4 reads ReadI32 too
    };
    // Worked cases: kib64 - 2 with count 4 straddles the first buffer end by two bytes. Offset 10
    // after higher reads seeks back behind the buffer. 3 * kib64 - 1 with count 3 crosses the
    // third boundary. Offset 5 with count 199995 reads through to the last byte in one call.
    const std::vector<Step> steps = {
        {0, 4},
        {kib64 - 2, 4},
        {kib64 + 2, 4},
        {10, 100},
        {kib64 - 1, 1},
        {50000, 40000},
        {90001, 4},
        {3 * kib64 - 1, 3},
        {130000, 33000},
        {bytes.size() - 4, 4},
        {bytes.size() - 1, 1},
        {5, 199995},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.at) + ", " + std::to_string(step.count));
        file.Seek(step.at, "v");
        memory.Seek(step.at, "v");
        // For 4-byte steps both readers first read an integer and are then rewound, so ReadBytes
        // compares the same range again.
        if (step.count == 4) {
            EXPECT_EQ(file.ReadI32("v"), memory.ReadI32("v"));
            file.Seek(step.at, "v");
            memory.Seek(step.at, "v");
        }
        EXPECT_EQ(file.ReadBytes(step.count, "v"), memory.ReadBytes(step.count, "v"));
        // The positions must also agree after each step, so a file read may not overshoot or stop
        // short.
        EXPECT_EQ(file.position(), memory.position());
    }
}

// A file cut short after it was opened: what is still there reads, the rest fails.
TEST_F(ByteStreamFiles, FileCutShortAfterOpeningFailsWhereItEnds) {
    const std::string path = (dir_ / "cut.bin").string();
    {
        std::ofstream out(path, std::ios::binary);
        // One million bytes, 500000 'a' then 500000 'b'. After opening, the file is cut to 520000
        // while the reader still holds the size it saw when it opened the file.
        out << std::string(500000, 'a') << std::string(500000, 'b');
    }
    ByteReader r = ByteReader::OpenFile(path);
    std::filesystem::resize_file(path, 520000);
    r.Seek(499998, "v");
    // Offset 499998 straddles the change from 'a' to 'b', and both reads end inside the remaining
    // 520000 bytes.
    EXPECT_EQ(r.ReadText(4, "v"), "aabb");
    EXPECT_EQ(r.ReadText(10, "v"), std::string(10, 'b'));
    // The seek succeeds because it is checked against the size recorded at opening; only the read
    // at 600000 meets the shortened file.
    r.Seek(600000, "v");
    EXPECT_NE(ErrorOf([&] { r.ReadU32("v"); }).find("shorter than when opened"), std::string::npos);
    // This read starts inside the remaining file but runs to 550000, past its new end, and it
    // fails instead of returning a short result.
    r.Seek(510000, "v");
    EXPECT_NE(ErrorOf([&] { r.ReadBytes(40000, "v"); }).find("shorter than when opened"),
              std::string::npos);
}

// Readers made over one open file keep positions of their own, and read the file that
// was opened even after another one is renamed over its name.
TEST_F(ByteStreamFiles, ReadersShareOneOpenFile) {
    const std::string path = (dir_ / "shared.bin").string();
    {
        std::ofstream out(path, std::ios::binary);
        // Letters cycle A to Z, so offset k holds 'A' + k % 26.
        for (int i = 0; i < 100000; ++i)
            out << char('A' + i % 26);
    }
    const auto file = fw::ReadOnlyFile::Open(path);
    // Both readers are made from one ReadOnlyFile that was opened once.
    ByteReader first(file), second(file);
    EXPECT_EQ(first.name(), path);
    EXPECT_EQ(first.ReadText(3, "v"), "ABC");
    // 90000 - 90000 % 26 = 89986, a multiple of 26, so "ABC" is read there again.
    second.Seek(90000 - 90000 % 26, "v");
    EXPECT_EQ(second.ReadText(3, "v"), "ABC");
    // first kept its own position of 3 despite the seek made by second.
    EXPECT_EQ(first.ReadText(2, "v"), "DE");
    {
        std::ofstream out(path + ".new", std::ios::binary);
        out << std::string(100000, 'z');
    }
    // The path now names a file of 'z' bytes. Readers made from the already opened file still see
    // the letters, even the reader made after the rename.
    std::filesystem::rename(path + ".new", path);
    ByteReader third(file);
    // 26025 % 26 = 25, so 'Z' is read there, followed by 'A'.
    third.Seek(26 * 1000 + 25, "v");
    EXPECT_EQ(third.ReadText(2, "v"), "ZA");
    // second resumes at 89989 = 89986 + 3, where the letter is 'D'.
    EXPECT_EQ(second.ReadText(1, "v"), "D");
}

TEST_F(ByteStreamFiles, MissingFileIsAFormatErrorNamingIt) {
    const std::string path = (dir_ / "none.exe").string();
    // A missing file gives a FormatError, not some other exception type, and its message carries
    // the path followed by "cannot open".
    EXPECT_NE(ErrorOf([&] { ByteReader::OpenFile(path); }).find(path + ": cannot open"),
              std::string::npos);
}

} // namespace
