/*
 * Checks the stored string forms written through ByteWriter and read through ByteReader. A stream
 * string has a 4-byte little-endian length and may hold zero bytes. A short string is capped at
 * 255 bytes and ends at its first zero byte. A C string has a 2-byte length that counts the
 * terminating zero, and a length of 0 means absent. Scrambled variants pass the text through
 * Scramble. Readers throw FormatError with the file label and the field name, and StoredFileEntry
 * and PageLocation are round-tripped on top of these forms.
 */
#include "core/StreamStrings.h"
#include "core/LocationObject.h"
#include "core/Scramble.h"
#include "core/StoredFileEntry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace fw;
using Bytes = std::vector<uint8_t>;

Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Reads with the reader labelled "f.fws" and field "name" and returns the error text; "(no error)"
// makes a missing throw show up as a mismatch.
std::string Error(const Bytes& bytes, std::string (*read)(ByteReader&, std::string_view)) {
    ByteReader r(bytes, "f.fws");
    try {
        read(r, "name");
    } catch (const FormatError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(StreamStrings, StoredForms) {
    struct Case {
        const char* what;
        void (*write)(ByteWriter&);
        Bytes expected;
    };
    const Case cases[] = {
        {"string keeps zero bytes",
         [](ByteWriter& w) { WriteStreamString(w, std::string_view("a\0b", 3), "f"); },
         B(std::string_view("\x03\0\0\0a\0b", 7))},
        {"empty string", [](ByteWriter& w) { WriteStreamString(w, "", "f"); }, Bytes(4, 0)},
        {"short string stops at a zero byte",
         [](ByteWriter& w) { WriteStreamShortString(w, std::string_view("ab\0cd", 5), "f"); },
         B(std::string_view("\x02\0\0\0ab", 6))},
        {"absent C string", [](ByteWriter& w) { WriteStreamCString(w, std::nullopt, "f"); },
         Bytes{0, 0}},
        {"empty C string", [](ByteWriter& w) { WriteStreamCString(w, "", "f"); }, Bytes{1, 0, 0}},
        {"C string", [](ByteWriter& w) { WriteStreamCString(w, "ab", "f"); },
         Bytes{3, 0, 'a', 'b', 0}},
        {"location",
         [](ByteWriter& w) {
             // Stored as a stream string followed by one flag byte: 4 + 5 + 1 = 10 bytes.
             PageLocation{"x.htm", true}.SaveToStream(w);
         },
         B(std::string_view("\x05\0\0\0x.htm\x01", 10))},
    };
    // Each case writes into its own empty buffer so that the outputs do not run together.
    for (const auto& c : cases) {
        Bytes out;
        ByteWriter w(out);
        c.write(w);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(StreamStrings, ReadingRules) {
    auto str = [](const Bytes& b) {
        ByteReader r(b, "f");
        return ReadStreamString(r, "s");
    };
    auto shortStr = [](const Bytes& b) {
        ByteReader r(b, "f");
        return ReadStreamShortString(r, "s");
    };
    auto cstr = [](const Bytes& b) {
        ByteReader r(b, "f");
        return ReadStreamCString(r, "s");
    };
    EXPECT_EQ(str(B(std::string_view("\x03\0\0\0a\0b", 7))), std::string("a\0b", 3));
    // 0xFFFFFFFF is -1 as a signed 32-bit length; the long reader takes any negative length as
    // empty, while the short reader rejects -1, as a case below shows.
    EXPECT_EQ(str(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), ""); // length -1 reads as empty
    EXPECT_EQ(str(Bytes{0, 0, 0, 0x80}), "");          // so does INT32_MIN
    // The declared length of 4 takes in "ab\0c", but the text ends at the zero byte, giving "ab".
    EXPECT_EQ(shortStr(B(std::string_view("\x04\0\0\0ab\0c", 8))), "ab");
    EXPECT_EQ(shortStr(Bytes(4, 0)), "");
    EXPECT_EQ(cstr(Bytes{0, 0}), std::nullopt);
    EXPECT_EQ(cstr(Bytes{1, 0, 0}), std::optional<std::string>(""));
    // The length of 4 covers 'a', 0, 'b', 0, and the text stops at the first zero, giving "a".
    EXPECT_EQ(cstr(Bytes{4, 0, 'a', 0, 'b', 0}), std::optional<std::string>("a"));
}

TEST(StreamStrings, BadLengthsNameTheField) {
    struct Case {
        Bytes bytes;
        std::string (*read)(ByteReader&, std::string_view);
        std::string error;
    };
    auto shortRead = &ReadStreamShortString;
    auto longRead = &ReadStreamString;
    const Case cases[] = {
        {Bytes{0x2C, 1, 0, 0}, shortRead, "f.fws: name length 300 exceeds 255"},
        {Bytes{0xFF, 0xFF, 0xFF, 0xFF}, shortRead, "f.fws: name length -1 is negative"},
        {Bytes{5, 0, 0, 0, 'a'}, shortRead, "f.fws: name length 5 exceeds the 1 bytes left"},
        {Bytes{0xFF, 0xFF, 0xFF, 0x7F, 'a'}, longRead,
         "f.fws: name length 2147483647 exceeds the 1 bytes left"},
        {Bytes{1, 0}, longRead, "f.fws: name length: needs 4 bytes at offset 0, only 2 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Error(c.bytes, c.read), c.error);

    // The C string claims 9 bytes while only 1 follows the 2-byte length.
    const Bytes cBytes = {9, 0, 'a'};
    ByteReader r(cBytes, "f.fws");
    EXPECT_THROW(ReadStreamCString(r, "frame"), FormatError);
}

TEST(StreamStrings, WriterRefusesLongShortStringsNamingTheValue) {
    // A 10-byte prefix plus 246 bytes gives 256, one over the short-string limit.
    const std::string value = "/home/ann/" + std::string(246, 'x'); // 256 bytes
    Bytes out;
    ByteWriter w(out, "site.exe");
    try {
        WriteScrambledShortString(w, value, "catalog entry 3 name");
        FAIL() << "not refused";
    } catch (const FormatError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("catalog entry 3 name \"" + value + "\" is 256 bytes long"),
                  std::string::npos)
            << message;
    }
    // The refusal happens before anything is written, so the buffer stays empty.
    EXPECT_TRUE(out.empty());
    // 255 bytes fit.
    WriteScrambledShortString(w, value.substr(1), "name");
    ByteReader r(out, "site.exe");
    EXPECT_EQ(ReadScrambledShortString(r, "name"), value.substr(1));
}

TEST(Scramble, IsItsOwnInverseAndNeverZeroesUtf8) {
    const std::string text = "c:\\Site\\中文\\Ärger.htm";
    EXPECT_NE(Scramble(text), text);
    EXPECT_EQ(Scramble(Scramble(text)), text);
    // For this text no byte scrambles to zero, so the scrambled short string is not cut short.
    EXPECT_EQ(Scramble(text).find('\0'), std::string::npos);
    EXPECT_EQ(Scramble("").size(), 0u);

    // Scrambled short strings round-trip UTF-8 text whole.
    Bytes out;
    ByteWriter w(out);
    WriteScrambledShortString(w, text, "name");
    ByteReader r(out, "f");
    EXPECT_EQ(ReadScrambledShortString(r, "name"), text);
}

TEST(Scramble, ScrambleByteCutsShortStringsButNotStreamStrings) {
    // A byte equal to the scramble byte scrambles to zero: a short string ends there.
    const std::string raw = std::string("ab") + char(kScrambleByte) + "cd";
    Bytes out;
    ByteWriter w(out);
    WriteScrambledShortString(w, raw, "name");
    WriteScrambledString(w, raw, "title");
    ByteReader r(out, "f");
    // The short reader still consumes the full declared length, so the next read starts in the
    // right place and atEnd holds after both.
    EXPECT_EQ(ReadScrambledShortString(r, "name"), "ab");
    EXPECT_EQ(ReadScrambledString(r, "title"), raw);
    EXPECT_TRUE(r.atEnd());
}

TEST(StoredFileEntry, RoundTripAndFlagBytes) {
    // "Tïtle" is 6 bytes in UTF-8, since ï takes two bytes.
    StoredFileEntry def{1234, 56, "Tïtle", "kw1, kw2", true, false, true};
    Bytes out;
    ByteWriter w(out);
    def.SaveToStream(w);
    // i32 offset, i32 size, 4+6 title, 4+8 keywords, three flag bytes.
    ASSERT_EQ(out.size(), 4u + 4 + 10 + 12 + 3);
    EXPECT_EQ(out[8], 6); // title length
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), (Bytes{1, 0, 1}));
    ByteReader r(out, "f");
    EXPECT_EQ(StoredFileEntry::CreateFromStream(r), def);

    // The last flag byte is the one read back as Uncompressed.
    out.back() = 7; // any non-zero flag byte reads as true
    ByteReader r2(out, "f");
    EXPECT_TRUE(StoredFileEntry::CreateFromStream(r2).Uncompressed);

    // Also round-trips a location whose flag is false.
    PageLocation loc{"/a/b.htm", false};
    Bytes l;
    ByteWriter lw(l);
    loc.SaveToStream(lw);
    ByteReader lr(l, "f");
    EXPECT_EQ(PageLocation::CreateFromStream(lr), loc);
}

} // namespace
