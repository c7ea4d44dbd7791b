#include "content/StoredFiles.h"
#include "authoring/AuthoringTestUtil.h"
#include "compress/Error.h"
#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "core/ByteWriter.h"
#include "core/EBookFile.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace fw::content {
namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the bytes and the largest piece it was given.
class Pieces final : public compress::ByteSink {
public:
    void Write(const uint8_t* src, size_t n) override {
        bytes.insert(bytes.end(), src, src + n);
        largest = std::max(largest, n);
    }
    Bytes bytes;
    size_t largest = 0;
};

Bytes ToBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

TEST(StoredFiles, PlainAndCodedFilesComeBackInPieces) {
    const Bytes plain = ToBytes(fw::test::NoiseBytes(300000));
    const Bytes text = ToBytes(fw::test::SampleText(200000));
    Bytes coded;
    compress::ItemCoder().CompressBytes(text, coded, compress::kMethodLh5);
    Bytes damaged = coded;
    damaged[13] ^= 1; // the checksum

    Bytes ebook(100, 'd'); // a driver
    auto add = [&](const Bytes& stored, bool uncompressed) {
        StoredFileEntry def;
        def.FileOffset = int32_t(ebook.size());
        def.StoredSize = int32_t(stored.size());
        def.Uncompressed = uncompressed;
        ebook.insert(ebook.end(), stored.begin(), stored.end());
        return def;
    };
    const StoredFileEntry plainDef = add(plain, true), codedDef = add(coded, false),
                          damagedDef = add(damaged, false);
    ByteReader in(ebook, "book.exe");

    Pieces a, b;
    ExpandStoredFile(in, plainDef, "/site/noise.bin", a);
    ExpandStoredFile(in, codedDef, "/site/text.txt", b);
    EXPECT_EQ(a.bytes, plain);
    EXPECT_EQ(b.bytes, text);
    EXPECT_LE(a.largest, 65536u);
    EXPECT_LE(b.largest, 65536u);

    Pieces c;
    EXPECT_THROW(ExpandStoredFile(in, damagedDef, "/site/bad.txt", c), compress::ChecksumError);
    StoredFileEntry outside = codedDef;
    outside.StoredSize += 1000000;
    try {
        ExpandStoredFile(in, outside, "/site/text.txt", c);
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("book.exe: stored file /site/text.txt: ", 0), 0u)
            << e.what();
    }
}

} // namespace
} // namespace fw::content
