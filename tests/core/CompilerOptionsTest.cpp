/*
 * Tests the stream form of OptionsRecord. SaveToStream and CreateFromStream are checked byte by
 * byte against a layout built by hand. Further cases cover how scrambled strings read back when
 * they contain the scramble byte or are absent. Over-long strings must be refused by their length,
 * without the message quoting their text. Every cut-short record must fail with a message that
 * names the options record.
 */
#include "core/CompilerOptions.h"
#include "core/Scramble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fw;
using Bytes = std::vector<uint8_t>;

Bytes Save(const OptionsRecord& o) {
    Bytes out;
    ByteWriter w(out);
    o.SaveToStream(w);
    return out;
}

// Loads the record and also expects the reader to have used every byte, so a layout with extra
// trailing bytes fails.
OptionsRecord Load(const Bytes& b) {
    ByteReader r(b, "site.exe");
    OptionsRecord o = OptionsRecord::CreateFromStream(r);
    EXPECT_TRUE(r.atEnd());
    return o;
}

TEST(CompilerOptions, StreamFormFieldByField) {
    OptionsRecord o;
    o.AllowCopy = false;
    o.SizeNormal = false;
    o.SizeFixed = true;
    o.Width = 0x0102;
    o.Height = -1;
    o.TargetFrame = "";
    o.EncryptionKey = "k";
    o.HelpFile = "";
    o.EmailFrom = "ab";
    o.ShowCoolBar = false;
    o.SortSearch = true;
    o.CacheSlots = 3;
    o.CacheSlotSize = 0x10000;

    // The expected bytes follow the save order: 49 reserved zeros, 14 one-byte flags, Width as 02
    // 01 00 00 and Height -1 as FF FF FF FF. Then come the strings, each with its length and its
    // text XORed with kScrambleByte, 12 more flags with one reserved, and CacheSlots 3 and
    // CacheSlotSize 0x10000 as 32-bit little-endian.
    const uint8_t x = kScrambleByte;
    Bytes expected(49, 0);
    for (int f : {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1})
        expected.push_back(uint8_t(f));
    for (int b : {2, 1, 0, 0, 0xFF, 0xFF, 0xFF,         0xFF,        1,
                  0, 0, 1, 0, 0,    0,    int('k' ^ x), 0,           0,
                  0, 0, 2, 0, 0,    0,    int('a' ^ x), int('b' ^ x)})
        expected.push_back(uint8_t(b));
    for (int f : {0, 1, 0, /*reserved*/ 0, 1, 1, 1, 0, 0, 0, 0, 1})
        expected.push_back(uint8_t(f));
    for (int b : {3, 0, 0, 0, 0, 0, 1, 0})
        expected.push_back(uint8_t(b));
    EXPECT_EQ(Save(o), expected);
    // Loading the same bytes must give back an equal record, so the layout is checked in both
    // directions.
    EXPECT_EQ(Load(expected), o);
}

TEST(CompilerOptions, ReadingBackEdgeCases) {
    OptionsRecord o;
    // The scramble byte XORed with itself is zero, so reading back stops there and returns only
    // "ke".
    o.EncryptionKey = std::string("ke") + char(kScrambleByte) + "y";
    o.TargetFrame = "";
    Bytes b = Save(o);
    const OptionsRecord back = Load(b);
    EXPECT_EQ(back.EncryptionKey, "ke"); // cut before the scramble byte
    EXPECT_EQ(back.TargetFrame, "");

    // An absent TargetFrame (length 0) reads as empty too.
    const size_t frame = 49 + 14 + 8;
    ASSERT_EQ(b[frame], 1);
    // Removing the terminator and setting the length to 0 gives a TargetFrame with no bytes at
    // all, which must also read as empty.
    b.erase(b.begin() + long(frame) + 2); // drop the terminating zero
    b[frame] = 0;
    EXPECT_EQ(Load(b).TargetFrame, "");

    // Non-zero reserved bytes are ignored.
    Bytes r = Save(OptionsRecord{});
    // Byte 0 is the first of the 49 reserved bytes.
    r[0] = 0x55;
    EXPECT_EQ(Load(r), OptionsRecord{});
}

TEST(CompilerOptions, AKeyTooLongIsRefusedByItsLengthNeverItsText) {
    OptionsRecord o;
    // 200 + 17 + 100 = 317 bytes; the message must report that count and must not contain any of
    // the key's text.
    o.EncryptionKey = std::string(200, 'k') + "-the-secret-part-" + std::string(100, 'k');
    try {
        Save(o);
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("EncryptionKey is 317 bytes long"), std::string::npos)
            << e.what();
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
    // Stored up to a scramble byte, a key is as long as that part.
    o.EncryptionKey = std::string(10, 'k') + char(kScrambleByte) + std::string(300, 'k');
    // The key held in memory is 311 bytes, yet Save does not refuse it, and the key loaded back is
    // only the ten 'k' bytes.
    EXPECT_EQ(Load(Save(o)).EncryptionKey, std::string(10, 'k'));
}

TEST(CompilerOptions, TruncatedRecordNamesTheField) {
    const Bytes b = Save(OptionsRecord{});
    // Every proper prefix of a default record, the empty one included, must fail with a message
    // that starts with the input name and the record label.
    for (size_t n = 0; n < b.size(); ++n) {
        Bytes cut(b.begin(), b.begin() + long(n));
        ByteReader r(cut, "site.exe");
        try {
            OptionsRecord::CreateFromStream(r);
            ADD_FAILURE() << "no error at " << n;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("site.exe: options record: ", 0), 0u) << e.what();
        }
    }
    // A 300-byte HelpFile is refused when saving as well.
    EXPECT_THROW(Save([] {
                     OptionsRecord o;
                     o.HelpFile = std::string(300, 'h');
                     return o;
                 }()),
                 FormatError);
}

} // namespace
