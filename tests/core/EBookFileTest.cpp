/*
 * Tests reading and writing eBooks. An eBook is its stored files, then a catalog, then an 8-byte
 * trailer of catalog offset and magic bytes. The catalog holds the entry count, the entries, the
 * tail strings, the translation, the options record and the eBook id. Checks cover CheckForEBook,
 * round trips of the sample eBook, and errors for every cut-short file and every raised count or
 * length. The writer must refuse what the format cannot hold before writing anything, and stored
 * bytes are read whole or in pieces only inside the file. LengthFields finds each labelled length
 * field so that tests can change it in place.
 */
#include "core/EBookFile.h"

#include "common/TempDir.h"
#include "core/EBookSample.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace fw;
using fw::test::LengthFields;
using fw::test::MakeSampleEBook;
using Bytes = std::vector<uint8_t>;

// The error LoadEBook gives for these bytes, or "" when it loads them.
std::string LoadError(const Bytes& bytes) {
    // The name "sample.exe" is the prefix that the tests expect every message to start with.
    ByteReader in(bytes, "sample.exe");
    try {
        LoadEBook(in);
    } catch (const FormatError& e) {
        return e.what();
    }
    return "";
}

// Compares part by part so a failure shows which part differs; catalog entries are compared by
// name and definition, in stored order.
void ExpectSameContents(const EBookContents& a, const EBookContents& b) {
    ASSERT_EQ(a.Catalog.size(), b.Catalog.size());
    for (size_t i = 0; i < a.Catalog.size(); ++i) {
        EXPECT_EQ(a.Catalog[i].Name, b.Catalog[i].Name);
        EXPECT_EQ(a.Catalog[i].Def, b.Catalog[i].Def);
    }
    EXPECT_EQ(a.Tail, b.Tail);
    EXPECT_EQ(a.Translation, b.Translation);
    EXPECT_EQ(a.Options, b.Options);
    EXPECT_EQ(a.EBookId, b.EBookId);
    EXPECT_EQ(a.CatalogOffset, b.CatalogOffset);
    EXPECT_EQ(a.FileSize, b.FileSize);
}

class EBookFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const auto path = (dir_ / name).string();
        fw::test::WriteFile(path, bytes);
        return path;
    }
    fw::test::TempDir temp_;
    std::filesystem::path dir_{temp_.path()};
};

TEST_F(EBookFiles, ReadsWhatTheWriterWrote) {
    const auto sample = MakeSampleEBook();
    const std::string path = Write("site.exe", sample.bytes);
    ASSERT_TRUE(CheckForEBook(path));
    const EBookContents book = LoadEBook(path);
    ExpectSameContents(book, sample.contents);
    // The stored files start at 32 and are 22 and 14 bytes long, so the catalog starts at 68.
    EXPECT_EQ(book.CatalogOffset, 32 + 22 + 14); // right after the stored files
    for (size_t i = 0; i < book.Catalog.size(); ++i)
        EXPECT_EQ(ReadStoredBytes(path, book.Catalog[i].Def), sample.stored[i]);
    // The path is given in capitals and still found, because lookups ignore case.
    ASSERT_NE(book.Catalog.Find("/HOME/ANN/SITE/IMAGES/A.GIF"), nullptr);
    // The trailer: catalog offset, then the magic bytes EF 51 2A 01.
    const Bytes trailer(sample.bytes.end() - 4, sample.bytes.end());
    EXPECT_EQ(trailer, (Bytes{0xEF, 0x51, 0x2A, 0x01}));
}

TEST_F(EBookFiles, TrailerTest) {
    auto bytes = MakeSampleEBook().bytes;
    EXPECT_TRUE(CheckForEBook(Write("a.exe", bytes)));
    // CheckForEBook accepts a file that holds only the magic bytes, but LoadEBook rejects the same
    // bytes because there is no room for the catalog offset.
    EXPECT_TRUE(CheckForEBook(Write("magic-only", {0xEF, 0x51, 0x2A, 0x01})));
    EXPECT_NE(LoadError({0xEF, 0x51, 0x2A, 0x01}).find("too short for the trailer"),
              std::string::npos);
    // Changing the last magic byte makes both checks reject the file.
    bytes.back() = 0x02;
    EXPECT_FALSE(CheckForEBook(Write("b.exe", bytes)));
    EXPECT_NE(LoadError(bytes).find("no eBook"), std::string::npos);
    // A 3-byte file, an empty file and a missing file all give false rather than throwing.
    EXPECT_FALSE(CheckForEBook(Write("short", {0x51, 0x2A, 0x01})));
    EXPECT_FALSE(CheckForEBook(Write("empty", {})));
    EXPECT_FALSE(CheckForEBook((dir_ / "missing").string()));
}

TEST(EBookFile, EmptyCatalogFollowsTheDriverAndAnEmptyTranslationTheLength) {
    // Ten bytes come before the catalog, so the catalog offset that WriteEBookCatalog returns is
    // 10.
    Bytes bytes(10, 'D');
    ByteWriter out(bytes, "empty.exe");
    EBookContents c;
    c.Tail.HomePage = "index.htm";
    EXPECT_EQ(WriteEBookCatalog(out, c), 10);
    EXPECT_EQ(test::GetI32(bytes, 10), 0); // N
    // N, five strings ("index.htm" and four empty), splash time, L = 0, then the options
    // record's 49 reserved zero bytes and its first flag.
    const size_t options = 10 + 4 + (4 + 9) + 4 * 4 + 4 + 4;
    EXPECT_EQ(test::GetI32(bytes, options - 4), 0);
    EXPECT_EQ(bytes[options + 49], 1); // AllowCopy
    ByteReader in(bytes, "empty.exe");
    // The empty catalog and the zero-length translation load back without error.
    const auto book = LoadEBook(in);
    EXPECT_TRUE(book.Catalog.empty());
    EXPECT_TRUE(book.Translation.empty());
    EXPECT_EQ(book.Tail.HomePage, "index.htm");
}

TEST(EBookFile, EveryTruncationIsAnError) {
    const Bytes good = MakeSampleEBook().bytes;
    // The last 8 bytes are the catalog offset and the magic bytes.
    const Bytes trailer(good.end() - 8, good.end());
    for (size_t n = 0; n < good.size(); ++n) {
        // Cut off, and cut off with the trailer put back behind what is left.
        Bytes cut(good.begin(), good.begin() + long(n));
        EXPECT_NE(LoadError(cut), "") << "cut at " << n;
        // With the trailer put back the magic is found again, so the failure must come from
        // parsing and its message must start with the input name.
        if (n + 8 < good.size()) {
            cut.insert(cut.end(), trailer.begin(), trailer.end());
            const std::string error = LoadError(cut);
            EXPECT_EQ(error.rfind("sample.exe: ", 0), 0u) << "cut at " << n << ": " << error;
        }
    }
}

TEST(EBookFile, EveryRaisedCountOrLengthIsAnError) {
    const Bytes good = MakeSampleEBook().bytes;
    ASSERT_EQ(LoadError(good), "");
    const auto fields = LengthFields(good);
    // The expected number of labelled fields; any change to the sample layout or to LengthFields
    // shows up here first.
    ASSERT_EQ(fields.size(), 1u + 2 * 5 + 5 + 1 + 4 + 1);
    for (const auto& f : fields) {
        if (f.width == 2) {
            // 2-byte fields are raised, capped at 0xFFFF, and every raise must fail.
            for (int delta : {1, 2, 300, 0xFFFF}) {
                Bytes bad = good;
                test::PutU16(bad, f.offset,
                             uint16_t(std::min(0xFFFF, test::GetU16(good, f.offset) + delta)));
                EXPECT_NE(LoadError(bad), "") << f.label << " + " << delta;
            }
            continue;
        }
        const int64_t value = test::GetI32(good, f.offset);
        for (int64_t raised : {value + 1, value + 2, value + 255, value + 256, value + 0x10000,
                               int64_t(INT32_MAX), int64_t(INT32_MIN), int64_t(-1)}) {
            // Values equal to the original or above INT32_MAX are skipped; INT32_MIN and -1 test
            // negative values.
            if (raised == value || raised > INT32_MAX) continue;
            // A StreamString length of 0 or less is the empty string: -1 for 0 is no damage.
            const bool streamString = f.label.find("title") != std::string::npos ||
                                      f.label.find("keywords") != std::string::npos;
            if (streamString && value == 0 && raised < 0) continue;
            Bytes bad = good;
            test::PutI32(bad, f.offset, int32_t(raised));
            const std::string error = LoadError(bad);
            // A load that succeeds returns "", which fails this prefix check, so every changed
            // field must be rejected.
            EXPECT_EQ(error.rfind("sample.exe: ", 0), 0u) << f.label << " = " << raised;
        }
    }
}

TEST(EBookFile, ErrorsNameTheFieldAndTheEntry) {
    const auto sample = MakeSampleEBook();
    const Bytes& good = sample.bytes;
    const auto fields = LengthFields(good);
    // Returns the offset of the field with this label; an unknown label fails the test and gives
    // 0.
    auto field = [&](const std::string& label) {
        for (const auto& f : fields)
            if (f.label == label) return f.offset;
        ADD_FAILURE() << label;
        return size_t(0);
    };
    struct Case {
        std::string field;
        int32_t value;
        std::string error;
    };
    const std::string size = std::to_string(good.size());
    // Worked cases: raising entry 1's stored size to 23 makes it end at 32 + 23 = 55 while entry 2
    // starts at 54, an overlap reported at entry 2. Entry 2's size 15 ends at 69, one past the
    // catalog offset 68. A catalog offset of 0 makes the reader parse the entry count from the
    // start of the file.
    const Case cases[] = {
        {"entry 2 name length", 300, "sample.exe: catalog entry 2: name length 300 exceeds 255"},
        {"entry count", INT32_MAX, "sample.exe: entry count 2147483647 needs at least"},
        {"entry 1 title length", 5000,
         "sample.exe: catalog entry 1 (/home/ann/site/index.htm): title length 5000 exceeds"},
        {"entry 1 stored size", 23,
         "sample.exe: catalog entry 2 (/home/ann/site/images/a.gif): file offset 54 does not "
         "follow the previous stored file, which ends at 55"},
        {"entry 2 stored size", 15,
         "sample.exe: catalog entry 2 (/home/ann/site/images/a.gif): stored size 15 at offset 54 "
         "runs past the catalog offset 68"},
        {"translation length", 6, "sample.exe: options record: "},
        {"catalog offset", int32_t(good.size()),
         "sample.exe: catalog offset " + size + " lies outside the file"},
        {"catalog offset", -4, "sample.exe: catalog offset -4 lies outside the file"},
        {"catalog offset", 0, "sample.exe: entry count "},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        test::PutI32(bad, field(c.field), c.value);
        const std::string error = LoadError(bad);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.field << " = " << c.value << ": " << error;
    }
}

TEST(EBookFile, CatalogMustEndAtTheTrailer) {
    Bytes bytes = MakeSampleEBook().bytes;
    // One stray byte between the eBook id and the trailer.
    bytes.insert(bytes.end() - 8, 0);
    EXPECT_NE(LoadError(bytes).find("1 bytes before the trailer"), std::string::npos)
        << LoadError(bytes);
}

TEST(EBookFile, StoredBytesAreReadOnlyInsideTheFile) {
    const auto sample = MakeSampleEBook();
    ByteReader in(sample.bytes, "sample.exe");
    StoredFileEntry def = sample.contents.Catalog[1].Def;
    EXPECT_EQ(ReadStoredBytes(in, def), sample.stored[1]);
    // A stored size as large as the whole file runs past its end; the message names the input, the
    // label passed in and the stored size.
    def.StoredSize = int32_t(sample.bytes.size());
    try {
        ReadStoredBytes(in, def, "/x/a.gif");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("sample.exe: stored file /x/a.gif: stored size", 0),
                  0u)
            << e.what();
    }
    // Both a negative size and an offset plus size beyond INT32_MAX must throw.
    def.StoredSize = -1;
    EXPECT_THROW(ReadStoredBytes(in, def), FormatError);
    def.FileOffset = INT32_MAX;
    def.StoredSize = INT32_MAX;
    EXPECT_THROW(ReadStoredBytes(in, def), FormatError);
}

// Read in pieces: the same bytes, and the same range checks, made before a byte is read.
TEST_F(EBookFiles, StoredBytesAreReadInPieces) {
    const auto sample = MakeSampleEBook();
    const std::string path = Write("site.exe", sample.bytes);
    ByteReader in = ByteReader::OpenFile(path);
    for (size_t i = 0; i < sample.contents.Catalog.size(); ++i) {
        // Read fills at most the 3 bytes asked for and returns 0 at the end, so each stored file
        // comes back in several pieces.
        StoredBytesReader reader(in, sample.contents.Catalog[i].Def, "/x");
        EXPECT_EQ(reader.size(), sample.stored[i].size());
        Bytes got;
        uint8_t piece[3];
        while (size_t n = reader.Read(piece, sizeof piece))
            got.insert(got.end(), piece, piece + n);
        EXPECT_EQ(got, sample.stored[i]);
    }
    StoredFileEntry def = sample.contents.Catalog[1].Def;
    def.StoredSize = int32_t(sample.bytes.size());
    try {
        // Only constructing the reader already throws for a bad range, before any Read call.
        StoredBytesReader reader(in, def, "/x/a.gif");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path + ": stored file /x/a.gif: stored size", 0), 0u)
            << e.what();
    }
}

TEST(EBookFile, WriterRefusesWhatTheFormatCannotHold) {
    auto sample = MakeSampleEBook();
    // head keeps every byte up to the catalog offset, so each case writes its catalog after the
    // same stored files.
    Bytes head(sample.bytes.begin(), sample.bytes.begin() + sample.contents.CatalogOffset);

    struct Case {
        const char* what;
        void (*spoil)(EBookContents&);
        const char* error;
    };
    const Case cases[] = {
        {"long name",
         [](EBookContents& c) {
             Catalog renamed;
             for (const auto& e : c.Catalog)
                 renamed.Add(e.Name == "/home/ann/site/index.htm" ? "/" + std::string(299, 'n')
                                                                  : e.Name,
                             e.Def);
             c.Catalog = renamed;
         },
         "catalog entry 1 name \"/nnn"},
        {"long home page", [](EBookContents& c) { c.Tail.HomePage = std::string(256, 'h'); },
         "home page \"hhh"},
        {"gap between stored files",
         [](EBookContents& c) {
             Catalog moved;
             for (const auto& e : c.Catalog) {
                 StoredFileEntry d = e.Def;
                 // Shrinking the first entry by one byte leaves a one-byte gap before the second
                 // file, refused at entry 2.
                 if (moved.size() == 0) d.StoredSize -= 1;
                 moved.Add(e.Name, d);
             }
             c.Catalog = moved;
         },
         "catalog entry 2"},
    };
    for (const auto& c : cases) {
        EBookContents contents = sample.contents;
        c.spoil(contents);
        Bytes out = head;
        ByteWriter w(out, "site.exe");
        try {
            WriteEBookCatalog(w, contents);
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // After a refusal out must still equal head, so the writer has to finish all its checks
        // before writing any catalog byte.
        EXPECT_EQ(out.size(), head.size()) << c.what << ": something was written";
    }
}

// A file stored once may be named by several entries: an entry may repeat exactly the
// bytes of an earlier one. Any other overlap is damage, refused by writer and reader alike.
TEST(EBookFile, AnEntryMayRepeatExactlyTheBytesOfAnEarlierOne) {
    const auto sample = MakeSampleEBook();
    const Bytes head(sample.bytes.begin(), sample.bytes.begin() + sample.contents.CatalogOffset);
    const StoredFileEntry a = sample.contents.Catalog[0].Def; // 32, 22 bytes
    const StoredFileEntry b = sample.contents.Catalog[1].Def; // 54, 14 bytes
    auto range = [&](int32_t offset, int32_t size) {
        StoredFileEntry d = a;
        d.FileOffset = offset;
        d.StoredSize = size;
        return d;
    };
    struct Case {
        const char* what;
        std::vector<StoredFileEntry> entries;
        bool accepted;
    };
    // range(32, 21) is part of a and range(33, 21) starts inside it; range(32, 36) covers a and b
    // together, since 32 + 36 = 68. range(40, 0) is empty at an offset where no entry starts, and
    // {b, a} skips a's bytes before the first entry.
    const Case cases[] = {
        {"the previous file again", {a, a, b}, true},
        {"an earlier file again", {a, b, a}, true},
        {"both again", {a, b, b, a}, true},
        {"part of an earlier file", {a, b, range(32, 21)}, false},
        {"inside an earlier file", {a, b, range(33, 21)}, false},
        {"across two files", {a, range(32, 36)}, false},
        {"empty, where no file began", {a, b, range(40, 0)}, false},
        {"the first file's bytes skipped", {b, a}, false},
    };
    for (const Case& c : cases) {
        EBookContents contents = sample.contents;
        contents.Catalog.Clear();
        for (size_t i = 0; i < c.entries.size(); ++i)
            contents.Catalog.Add("/home/ann/site/n" + std::to_string(i) + ".htm", c.entries[i]);
        // The writer, then the reader on the same catalog written for a good layout with
        // its ranges put back.
        Bytes written = head;
        ByteWriter w(written, "sample.exe");
        bool writerTook = true;
        try {
            WriteEBookCatalog(w, contents);
        } catch (const FormatError&) {
            writerTook = false;
        }
        EXPECT_EQ(writerTook, c.accepted) << c.what;

        EBookContents good = contents;
        good.Catalog.Clear();
        for (size_t i = 0; i < c.entries.size(); ++i)
            good.Catalog.Add(contents.Catalog[i].Name, i == 0 ? a : b);
        Bytes bytes = head;
        ByteWriter g(bytes, "sample.exe");
        // Each entry gets a or b so the writer accepts the catalog; LengthFields is then taken
        // from this good layout to find where each offset and size lives.
        WriteEBookCatalog(g, good);
        const auto fields = LengthFields(bytes);
        for (size_t i = 0; i < c.entries.size(); ++i)
            for (const auto& f : fields) {
                const std::string e = "entry " + std::to_string(i + 1) + " ";
                if (f.label == e + "file offset")
                    test::PutI32(bytes, f.offset, c.entries[i].FileOffset);
                if (f.label == e + "stored size")
                    test::PutI32(bytes, f.offset, c.entries[i].StoredSize);
            }
        const std::string error = LoadError(bytes);
        EXPECT_EQ(error.empty(), c.accepted) << c.what << ": " << error;
        if (c.accepted) {
            ByteReader in(bytes, "sample.exe");
            const EBookContents loaded = LoadEBook(in);
            ASSERT_EQ(loaded.Catalog.size(), c.entries.size()) << c.what;
            for (size_t i = 0; i < c.entries.size(); ++i)
                EXPECT_EQ(loaded.Catalog[i].Def.FileOffset, c.entries[i].FileOffset) << c.what;
        }
    }
}

TEST_F(EBookFiles, WriterRefusesOffsetsPast31Bits) {
    // 0x7FFFFFFF is the largest value accepted, and 2^31 is refused.
    EXPECT_EQ(ToFileOffset(0x7FFFFFFF, "x"), 0x7FFFFFFF);
    EXPECT_THROW(ToFileOffset(0x80000000u, "x"), FormatError);
    // A sparse file whose write position is 2^31: the catalog offset cannot be stored.
    const std::string path = (dir_ / "big.exe").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file position is moved to 2^31 without writing. The catalog offset then cannot fit in 31
    // bits, and the refusal must leave the position where it was.
    ASSERT_EQ(fseeko(f, off_t(1) << 31, SEEK_SET), 0);
    {
        ByteWriter w(f, path);
        EBookContents empty;
        try {
            WriteEBookCatalog(w, empty);
            ADD_FAILURE() << "not refused";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("catalog offset 2147483648 exceeds 2147483647"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(w.position(), uint64_t(1) << 31);
    }
    std::fclose(f);
}

TEST(EBookFile, LargeCatalogRoundTrip) {
    Bytes bytes(16, 'D');
    ByteWriter out(bytes, "big.exe");
    EBookContents c;
    for (int i = 0; i < 12000; ++i) {
        StoredFileEntry def;
        // Each entry's offset is the writer position just before its one stored byte, so the 12000
        // one-byte files follow each other with no gaps.
        def.FileOffset = int32_t(out.position());
        def.StoredSize = 1;
        out.WriteU8(uint8_t(i));
        c.Catalog.Add("/site/dir" + std::to_string(i % 50) + "/f" + std::to_string(i) + ".gif",
                      def);
    }
    WriteEBookCatalog(out, c);
    ByteReader in(bytes, "big.exe");
    const auto book = LoadEBook(in);
    ASSERT_EQ(book.Catalog.size(), 12000u);
    // The last entry is found by its upper-case name and must read back its own byte,
    // uint8_t(11999).
    const StoredFileEntry* def = book.Catalog.Find("/SITE/DIR49/F11999.GIF");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(ReadStoredBytes(in, *def), Bytes{uint8_t(11999)});
}

} // namespace
