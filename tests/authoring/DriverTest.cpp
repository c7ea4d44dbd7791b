/*
 * Tests for finding the icon image inside the program's bytes and for writing a driver copy that
 * carries a replacement icon. FindIconImage is run on buffers built by Bytes, which place the
 * first 16 bytes of the pattern at chosen offsets in 0x5A filler, and on the real program file.
 * WriteDriver is called through WriteTo, which gathers its output in memory and hands back the
 * WrittenDriver result. Each WriteDriver test compares that output with the driver file, byte by
 * byte or whole, and checks IconReplaced and Warning.
 */
#include "authoring/Driver.h"
#include "AuthoringTestUtil.h"
#include "core/IconImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace fw::authoring {
namespace {

using fw::test::ReadFile;
using fw::test::TempDir;
using fw::test::WriteFile;

// IconPattern is copied into a vector so that std::search and std::copy_n can take its iterators.
std::vector<uint8_t> Pattern() {
    auto p = IconPattern();
    return std::vector<uint8_t>(p.begin(), p.end());
}

// Filler bytes, then the pattern at each offset given.
std::vector<uint8_t> Bytes(size_t size, std::initializer_list<size_t> hits) {
    // Each offset in hits needs 16 bytes of room: Bytes(200, {184}) fills bytes 184 to 199, the
    // last full position.
    std::vector<uint8_t> bytes(size, 0x5A);
    for (size_t at : hits)
        std::copy_n(Pattern().begin(), 16, bytes.begin() + std::ptrdiff_t(at));
    return bytes;
}

TEST(FindIconImage, FirstHitIsTheCopySecondTheImage) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<size_t> expected;
    };
    // The result is the second hit found, or the only one: {100, 116} gives 116, {100, 300, 600}
    // gives 300. A hit at 101 or at 0 is passed over, so {101, 300} gives 300 and {0, 50} gives
    // 50.
    const Case cases[] = {
        {"no pattern", Bytes(200, {}), std::nullopt},
        {"one hit only", Bytes(200, {40}), 40},
        {"copy then image", Bytes(2000, {100, 116}), 116},
        {"third hit ignored", Bytes(2000, {100, 300, 600}), 300},
        {"odd offsets are not searched", Bytes(2000, {101, 300}), 300},
        {"offset 0 is not searched", Bytes(200, {0, 50}), 50},
        {"last possible offset", Bytes(200, {184}), 184},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindIconImage(c.bytes), c.expected) << c.what;
}

// FW_PROGRAM names the built program file, and its own icon image must be found there.
TEST(FindIconImage, FindsTheProgramsOwnImage) {
    const std::vector<uint8_t> program = ReadFile(FW_PROGRAM);
    const auto at = FindIconImage(program);
    ASSERT_TRUE(at.has_value());
    // The bound is asserted first so that std::equal below never reads past the end of the file.
    ASSERT_LE(*at + kIconImageSize, program.size());
    const auto image = IconImage();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), program.begin() + std::ptrdiff_t(*at)));
    // The pattern's own copy lies just before it.
    EXPECT_TRUE(std::equal(IconPattern().begin(), IconPattern().end(),
                           program.begin() + std::ptrdiff_t(*at) - 16));
}

// The pattern lies in the program's file twice only, as its copy and as the image: not in
// the window module the program carries (which takes the image from the program), so the
// writer replaces the image the viewer draws.
TEST(FindIconImage, TheProgramHoldsThePatternOnlyAtItsCopyAndTheImage) {
    const std::vector<uint8_t> program = ReadFile(FW_PROGRAM);
    const std::vector<uint8_t> pattern = Pattern();
    std::vector<size_t> hits;
    // The search restarts one byte after each hit, so overlapping hits are counted too.
    for (auto it = program.begin();
         (it = std::search(it, program.end(), pattern.begin(), pattern.end())) != program.end();
         ++it)
        hits.push_back(size_t(it - program.begin()));
    ASSERT_EQ(hits.size(), 2u);
    // The two hits must be adjacent: the image starts exactly kIconPatternSize bytes after the
    // copy.
    EXPECT_EQ(hits[1], hits[0] + kIconPatternSize);
    EXPECT_EQ(FindIconImage(program), hits[1]);
}

// An icon file: 6-byte directory header, one 16-byte entry, the 744-byte image.
std::string IconFile(uint8_t fill, size_t size = kIconFileSize) {
    // The default size, kIconFileSize, is the 766 bytes named by the test below: 22 header bytes
    // plus the 744-byte image, everything after the header being fill.
    std::string icon(size, char(fill));
    const unsigned char header[22] = {0, 0, 1, 0,    1, 0, 32, 32, 16, 0, 1,
                                      0, 4, 0, 0xE8, 2, 0, 0,  22, 0,  0, 0};
    // std::min lets sizes shorter than the 22 header bytes be built: size 0 copies nothing.
    std::copy_n(header, std::min<size_t>(22, size), icon.begin());
    return icon;
}

// ByteWriter collects the written bytes in out, and the WrittenDriver is handed back through
// result.
std::vector<uint8_t> WriteTo(const std::string& driver, const std::string& icon,
                             WrittenDriver& result) {
    std::vector<uint8_t> out;
    ByteWriter writer(out, "out");
    result = WriteDriver(writer, driver, icon);
    return out;
}

TEST(WriteDriver, IconOf766BytesChangesExactlyTheImage) {
    TempDir dir;
    const std::string driver = dir / "driver";
    // The hits at 1000 and 1016 make 1016 the image, so only bytes 1016 up to 1016 +
    // kIconImageSize may change.
    const std::vector<uint8_t> original = Bytes(5000, {1000, 1016});
    WriteFile(driver, original);
    WriteFile(dir / "icon.ico", IconFile(0xC3));

    WrittenDriver result;
    const auto out = WriteTo(driver, dir / "icon.ico", result);
    EXPECT_TRUE(result.IconReplaced);
    EXPECT_TRUE(result.Warning.empty());
    ASSERT_EQ(out.size(), original.size());
    EXPECT_EQ(result.Size, original.size());
    // ASSERT_EQ stops at the first wrong byte rather than report thousands.
    for (size_t i = 0; i < out.size(); ++i) {
        const bool inImage = i >= 1016 && i < 1016 + kIconImageSize;
        ASSERT_EQ(out[i], inImage ? 0xC3 : original[i]) << "byte " << i;
    }
}

TEST(WriteDriver, OtherIconSizesKeepTheDriverAndSaySo) {
    TempDir dir;
    const std::string driver = dir / "driver";
    const std::vector<uint8_t> original = Bytes(3000, {1000, 1016});
    WriteFile(driver, original);
    // Sizes 0, 765, 767 and 1078 all differ from 766, so each one must leave the driver
    // byte-for-byte unchanged.
    for (size_t size : {size_t(0), size_t(765), size_t(767), size_t(1078)}) {
        WriteFile(dir / "icon.ico", IconFile(0xC3, size));
        WrittenDriver result;
        EXPECT_EQ(WriteTo(driver, dir / "icon.ico", result), original) << size;
        EXPECT_FALSE(result.IconReplaced);
        EXPECT_THAT(result.Warning, ::testing::HasSubstr(kInvalidIconMessage)) << size;
    }
}

TEST(WriteDriver, NoIconOrNoImageCopiesTheDriver) {
    TempDir dir;
    const std::string driver = dir / "driver";
    const std::vector<uint8_t> plain = Bytes(3000, {});
    WriteFile(driver, plain);
    WrittenDriver result;
    // An empty icon path is a plain copy with no warning. A real icon with a driver that holds no
    // pattern gives the copy plus a warning.
    EXPECT_EQ(WriteTo(driver, "", result), plain);
    EXPECT_TRUE(result.Warning.empty());
    WriteFile(dir / "icon.ico", IconFile(0x11));
    EXPECT_EQ(WriteTo(driver, dir / "icon.ico", result), plain);
    EXPECT_FALSE(result.IconReplaced);
    EXPECT_THAT(result.Warning, ::testing::HasSubstr("no icon image"));
}

TEST(WriteDriver, MissingFilesAreErrors) {
    TempDir dir;
    WriteFile(dir / "driver", Bytes(100, {}));
    WrittenDriver result;
    // Either a missing icon file or a missing driver ends the write with std::runtime_error.
    EXPECT_THROW(WriteTo(dir / "driver", dir / "absent.ico", result), std::runtime_error);
    EXPECT_THROW(WriteTo(dir / "absent", "", result), std::runtime_error);
}

} // namespace
} // namespace fw::authoring
