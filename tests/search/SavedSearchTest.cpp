/*
 * Tests the saved search file format and the files that hold it. The layout is a 16-byte e-book
 * id, caption and description each with a 16-bit length that counts a closing zero byte, and a
 * 32-bit node count. Each node has a caption in the same framing, a 32-bit URL length with no
 * closing zero, and one frameset byte, all little-endian. ReadSavedSearch refuses a file of
 * another e-book and every truncated or inconsistent file with a FormatError. SaveSavedSearchFile
 * replaces the target file rather than writing through a link, and the tab caption helpers shorten
 * and nest texts.
 */
#include "search/SavedSearch.h"

#include "SearchTestBook.h"
#include "common/TempDir.h"
#include "core/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace fw::search;
using Bytes = std::vector<uint8_t>;

// TestId(0x10) yields the id bytes 0x10 through 0x1F, as the byte-for-byte comparison with
// SampleBytes shows.
SavedSearch Sample() {
    SavedSearch s;
    s.EBookId = testbook::TestId(0x10);
    s.Caption = "cat";
    s.Description = "\xE6\x90\x9C\xE7\xB4\xA2: cat";
    s.Nodes = {{"Cats & dogs", {"/site/a.htm", false}}, {"", {"/site/f.htm", true}}};
    return s;
}

// The sample in the file's layout, written out by hand.
Bytes SampleBytes() {
    Bytes b;
    const auto u16 = [&](unsigned v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    const auto i32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(v >> (8 * k)));
    };
    const auto text = [&](const std::string& t) { b.insert(b.end(), t.begin(), t.end()); };
    // The e-book id: sixteen bytes 0x10..0x1F.
    for (uint8_t i = 0; i < 16; ++i)
        b.push_back(uint8_t(0x10 + i));
    // Length 4 is the three letters plus the closing zero.
    u16(4), text("cat"), b.push_back(0);
    // Six bytes of multibyte text, then ": cat" gives 11 bytes, and the zero makes 12.
    u16(12), text("\xE6\x90\x9C\xE7\xB4\xA2: cat"), b.push_back(0);
    i32(2);
    u16(12), text("Cats & dogs"), b.push_back(0), i32(11), text("/site/a.htm"), b.push_back(0);
    // The second node: an empty caption is length 1, just its zero. The URL has no zero, and
    // frameset byte 1 follows.
    u16(1), b.push_back(0), i32(11), text("/site/f.htm"), b.push_back(1);
    return b;
}

// The reader is named "saved.fws", the prefix that every format error message carries.
SavedSearch Read(const Bytes& bytes, const fw::EBookIdBytes& id = testbook::TestId(0x10)) {
    fw::ByteReader in(bytes, "saved.fws");
    return ReadSavedSearch(in, id);
}

TEST(SavedSearch, WrittenInTheLayoutAndReadBack) {
    Bytes written;
    fw::ByteWriter out(written, "saved.fws");
    WriteSavedSearch(out, Sample());
    EXPECT_EQ(written, SampleBytes());
    EXPECT_EQ(Read(written), Sample());
}

TEST(SavedSearch, AbsentTextsAndSignedLengthsAsTheFramingsSay) {
    Bytes b = SampleBytes();
    // Caption absent (length 0), the second node's Url length negative: both empty.
    Bytes edited(b.begin(), b.begin() + 16);
    edited.insert(edited.end(), {0, 0});
    edited.insert(edited.end(), b.begin() + 22, b.end() - 16);
    // Length -1 reads as an empty URL, and 7 as a set frameset flag.
    edited.insert(edited.end(), {0xFF, 0xFF, 0xFF, 0xFF, 7}); // no bytes follow the length
    const SavedSearch s = Read(edited);
    EXPECT_EQ(s.Caption, "");
    ASSERT_EQ(s.Nodes.size(), 2u);
    EXPECT_EQ(s.Nodes[1].Location.Url, "");
    EXPECT_TRUE(s.Nodes[1].Location.IsFrameset); // any byte but 0 is set
    // A text read up to its first zero byte.
    Bytes zero = SampleBytes();
    // The caption text starts at offset 18 (16 id bytes, 2 length bytes), so a zero at 19 leaves
    // "c".
    zero[18 + 1] = 0; // "cat" -> "c"
    EXPECT_EQ(Read(zero).Caption, "c");
}

TEST(SavedSearch, FileOfAnotherEBookIsRefusedWithMessage3) {
    try {
        // Id 0x11 differs from the file's 0x10, so the file is refused with message 3.
        Read(SampleBytes(), testbook::TestId(0x11));
        FAIL() << "no error";
    } catch (const ForeignSavedSearchError& e) {
        EXPECT_STREQ(e.what(), "Saved Search File not saved by this presentation");
    }
    // The error text follows the message table, so replacing message 3 changes it.
    fw::SetMessageText(3, "Andere Suche");
    try {
        Read(SampleBytes(), testbook::TestId(0x11));
        FAIL() << "no error";
    } catch (const ForeignSavedSearchError& e) {
        EXPECT_STREQ(e.what(), "Andere Suche");
    }
    fw::ResetMessageTexts();
}

// Every cut of the file, and counts and lengths that the bytes cannot back, are refused
// with a message that names the file and what is wrong.
TEST(SavedSearch, DamagedAndTruncatedFilesAreRefused) {
    const Bytes good = SampleBytes();
    // Every shorter prefix, the empty one too, must fail with a message starting with the file
    // name.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        try {
            Read(cut);
            ADD_FAILURE() << "a file cut to " << n << " bytes was read";
        } catch (const fw::FormatError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("saved.fws: ", 0), 0u) << e.what();
        }
    }
    struct Case {
        std::size_t at;
        Bytes bytes;
        std::string message;
    };
    // 16 id bytes + 6 for "cat" with its length + 14 for the description = 36.
    const std::size_t count = 16 + 6 + 14; // the node count's offset
    // Nodes are counted from 1. A count of 3 runs out of bytes at the third caption's length, and
    // 0x00010000 at offset 54 asks node 1 for 65536 URL bytes.
    const Case cases[] = {
        {count, {0xFF, 0xFF, 0xFF, 0xFF}, "node count -1 is negative"},
        {count, {0x00, 0x00, 0x00, 0x10}, "node count 268435456 needs at least"},
        {count, {0x03, 0x00, 0x00, 0x00}, "node 3: caption length: needs 2 bytes"},
        {16, {0xFF, 0x00}, "caption length 255 exceeds"},
        {count + 4 + 14, {0x00, 0x00, 0x01, 0x00}, "node 1: url"},
    };
    for (const Case& c : cases) {
        Bytes damaged = good;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + std::ptrdiff_t(c.at));
        try {
            Read(damaged);
            ADD_FAILURE() << c.message << ": read";
        } catch (const fw::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // One extra byte after the last node is refused, not ignored.
    Bytes longer = good;
    longer.push_back('\n');
    try {
        Read(longer);
        ADD_FAILURE() << "trailing byte accepted";
    } catch (const fw::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("1 bytes follow the last node"), std::string::npos)
            << e.what();
    }
}

TEST(SavedSearch, FilesAreReplacedNotWrittenThrough) {
    fw::test::TempDir dir;
    const std::string path = dir / "result.fws";
    const std::string elsewhere = dir / "elsewhere.txt";
    fw::test::WriteFile(elsewhere, std::string("keep me"));
    // A link at the target is neither followed nor replaced; a file there is replaced.
    ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
    EXPECT_THROW(SaveSavedSearchFile(path, Sample()), std::runtime_error);
    EXPECT_EQ(fw::test::ReadText(elsewhere), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    std::filesystem::remove(path);
    // A regular file at the target is replaced by the saved search.
    fw::test::WriteFile(path, std::string("earlier"));
    SaveSavedSearchFile(path, Sample());
    EXPECT_EQ(fw::test::ReadFile(path), SampleBytes());
    EXPECT_EQ(LoadSavedSearchFile(path, Sample().EBookId), Sample());

    // A folder that does not exist: an error naming the file, and nothing made.
    EXPECT_THROW(SaveSavedSearchFile(dir / "missing/result.fws", Sample()), std::runtime_error);
    // Only the two files of the test remain: no temporary file was left behind.
    std::size_t files = 0;
    // Counts what the folder holds, expecting only elsewhere.txt and result.fws.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2u);
    try {
        // Loading a directory path fails with a FormatError.
        LoadSavedSearchFile(dir.path(), Sample().EBookId);
        FAIL() << "a folder was read";
    } catch (const fw::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos);
    }
}

TEST(SavedSearch, TabCaptionAndDescription) {
    // Text longer than 10 bytes is cut and "..." appended; exactly 10 bytes stays as it is.
    EXPECT_EQ(ResultTabCaption("abcdefghijk"), "abcdefghij...");
    EXPECT_EQ(ResultTabCaption("abcdefghij"), "abcdefghij");
    EXPECT_EQ(ResultTabCaption(""), "");
    // Never part of a character: four three-byte characters are cut after three.
    EXPECT_EQ(ResultTabCaption("\xE6\x90\x9C\xE7\xB4\xA2\xE6\x90\x9C\xE7\xB4\xA2"),
              "\xE6\x90\x9C\xE7\xB4\xA2\xE6\x90\x9C...");
    // Without an earlier description the result is just the title, a colon and the text.
    const std::string cat = ResultTabDescription("Search", "cat");
    EXPECT_EQ(cat, "Search: cat");
    // An earlier description is appended in parentheses, so each further search nests one level
    // deeper.
    const std::string dog = ResultTabDescription("Search", "dog", &cat);
    EXPECT_EQ(dog, "Search: dog (Search: cat)");
    EXPECT_EQ(ResultTabDescription("Search", "eel", &dog),
              "Search: eel (Search: dog (Search: cat))");
}

} // namespace
