// A signed eBook: the block between the program and the first stored file, every other
// byte covered, and the layout every reader knows left as it was.
#include "AuthoringTestUtil.h"
#include "authoring/EBookWriter.h"
#include "core/EBookFile.h"
#include "core/EBookSignature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fw::authoring {
namespace {

using fw::test::ReadFile;
using fw::test::SampleText;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;

const std::string kDriver = "\x7F"
                            "ELF stand-in driver " +
                            std::string(200, 'd');

class SignedEBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "driver", kDriver);
        WriteFile(dir / "site/index.htm", "<title>Home</title><a href=\"b.htm\">b</a>");
        WriteFile(dir / "site/b.htm", "<title>B</title>" + SampleText(3000));
        WriteFile(dir / "site/pic.gif", "GIF89a picture bytes");
        WriteFile(dir / "lang.fwx", "[Captions]\nmFile=File\n");
        settings.PagePath = dir / "site/index.htm";
        settings.OutputFile = dir / "book";
        settings.DriverPath = dir / "driver";
        settings.TranslationFile = dir / "lang.fwx";
        settings.Threads = 1;
    }

    SignatureCheck Check(const std::string& path) {
        const auto file = ReadOnlyFile::Open(path);
        return CheckEBookSignature(*file, LoadEBook(file));
    }

    TempDir dir;
    CompileSettings settings;
    SigningKey key = SigningKey::Generate();
};

TEST_F(SignedEBookTest, ASignedEBookReadsAsAnyOtherAndNamesItsSigner) {
    const CompileResult plain = CompileEBook(settings);
    const std::vector<uint8_t> unsignedBytes = ReadFile(dir / "book");
    EXPECT_EQ(Check(dir / "book").State, SignatureState::Unsigned);

    settings.SignWith = key;
    const CompileResult result = CompileEBook(settings);
    EXPECT_EQ(result.Signer, KeyFingerprint(key.Public()));
    EXPECT_EQ(result.BytesOut, plain.BytesOut + kSignatureBlockSize);
    const SignatureCheck check = Check(dir / "book");
    EXPECT_EQ(check.State, SignatureState::Signed) << check.Problem;
    EXPECT_EQ(check.Signer, result.Signer);
    EXPECT_EQ(check.Key, key.Public());

    // The reader's view is the same: the block lies between the program and the first
    // stored file, which every offset of the catalog steps over.
    const EBookContents a = LoadEBook(dir / "book");
    const std::vector<uint8_t> signedBytes = ReadFile(dir / "book");
    ASSERT_EQ(a.Catalog.size(), 3u);
    EXPECT_EQ(uint64_t(a.Catalog[0].Def.FileOffset), kDriver.size() + kSignatureBlockSize);
    EXPECT_EQ(
        std::string(signedBytes.begin() + kDriver.size(), signedBytes.begin() + kDriver.size() + 8),
        "FWSIGBLK");
    // Everything from the first stored file on is the unsigned eBook's, moved by the block
    // (the offsets in the catalog and the trailer moved with it).
    const size_t storedBytes = size_t(a.CatalogOffset) - kDriver.size() - kSignatureBlockSize;
    EXPECT_TRUE(std::equal(signedBytes.begin() + kDriver.size() + kSignatureBlockSize,
                           signedBytes.begin() + a.CatalogOffset,
                           unsignedBytes.begin() + kDriver.size(),
                           unsignedBytes.begin() + kDriver.size() + storedBytes));
}

TEST_F(SignedEBookTest, OneChangedByteAnywhereBreaksTheSignature) {
    settings.SignWith = key;
    CompileEBook(settings);
    const std::vector<uint8_t> good = ReadFile(dir / "book");
    const EBookContents book = LoadEBook(dir / "book");
    const uint64_t block = kDriver.size();
    const uint64_t firstFile = uint64_t(book.Catalog[0].Def.FileOffset);
    const uint64_t secondFile = uint64_t(book.Catalog[1].Def.FileOffset);
    const uint64_t catalog = uint64_t(book.CatalogOffset);
    // The catalog's tail: the options record, the identifier (16 bytes) and the trailer
    // (8) end the file.
    const uint64_t id = good.size() - 8 - 16;
    const uint64_t optionsEnd = id;
    struct Case {
        const char* what;
        uint64_t offset;
    } cases[] = {
        {"the program", 5},
        {"the program's last byte", block - 1},
        {"the block's public key", block + 40},
        {"the block's signature", block + 100},
        {"the block's offset field", block + 17},
        {"the block's signed size", block + 25},
        {"the block's magic", block + 2},
        {"the block's end magic", block + kSignatureBlockSize - 3},
        {"the block's size at its end", block + 129},
        {"a stored file", firstFile + 3},
        {"another stored file", secondFile + 10},
        {"the first catalog name", catalog + 4 + 4 + 2},
        {"a title in the catalog", catalog + 40},
        {"the options record", optionsEnd - 3},
        {"the eBook identifier", id + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.offset, good.size());
        std::vector<uint8_t> bytes = good;
        bytes[c.offset] ^= 0x20;
        const std::string path = dir / "changed";
        WriteFile(path, bytes);
        // Either the reader refuses the catalog already, or the signature fails.
        try {
            const SignatureCheck check = Check(path);
            EXPECT_EQ(check.State, SignatureState::Broken);
            EXPECT_THAT(check.Problem, HasSubstr(path));
        } catch (const FormatError&) {
        }
    }
}

TEST_F(SignedEBookTest, AnEBookWithoutFilesIsSignedBeforeItsCatalog) {
    std::filesystem::remove(dir / "site/b.htm");
    std::filesystem::remove(dir / "site/pic.gif");
    std::filesystem::remove(dir / "site/index.htm");
    // A page that the walk leaves out: the eBook stores nothing.
    WriteFile(dir / "site/.index.htm", "<title>Hidden</title>");
    settings.PagePath = dir / "site/.index.htm";
    settings.SignWith = key;
    CompileEBook(settings);
    const EBookContents book = LoadEBook(dir / "book");
    EXPECT_TRUE(book.Catalog.empty());
    EXPECT_EQ(uint64_t(book.CatalogOffset), kDriver.size() + kSignatureBlockSize);
    EXPECT_EQ(Check(dir / "book").State, SignatureState::Signed);
}

} // namespace
} // namespace fw::authoring
