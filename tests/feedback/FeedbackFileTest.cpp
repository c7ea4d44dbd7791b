/*
 * Tests the feedback cipher and the feedback data files. The cipher is compared byte for byte with
 * pycryptodome's Blowfish, run through python3. Further tests cover its key rules, and the
 * feedback state it carries between calls. The file tests check the CRLF text layout, and the
 * plain or enciphered files written to the temporary folder or a chosen path. They also check the
 * names given to deciphered files and what is left on disk when writing or deciphering fails.
 */
#include "feedback/FeedbackFile.h"
#include "FeedbackTestSupport.h"
#include "core/TempFiles.h"
#include "feedback/Blowfish.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace fw::test {
namespace {

using namespace fw::feedback;
using namespace std::string_literals;

// Seeded, so a failing case repeats with the same bytes.
std::vector<uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(rng());
    return bytes;
}

// A key of `n` bytes, none of them zero, some above 127.
std::string Key(std::size_t n) {
    std::string key;
    for (std::size_t i = 0; i < n; ++i)
        key += static_cast<char>(1 + (i * 37 + 11) % 255);
    return key;
}

// Counts every entry, files and folders alike, used to see whether a failing write left anything
// behind.
std::size_t FilesIn(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(FeedbackCipher, AgreesWithAnIndependentImplementation) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    // Covers the shortest and longest keys and one exactly Blowfish's 8-byte block long. The data
    // lengths are empty, a single byte, and one that is no multiple of 8.
    for (std::size_t keyLength : {1u, 7u, 8u, 56u}) {
        for (std::size_t length : {0u, 1u, 4099u}) {
            const std::string key = Key(keyLength);
            // The seed differs per case, e.g. 56 + 4099 = 4155.
            const std::vector<uint8_t> plain = RandomBytes(length, unsigned(keyLength + length));
            SCOPED_TRACE("key " + std::to_string(keyLength) + ", " + std::to_string(length) +
                         " bytes");

            std::vector<uint8_t> ours = plain;
            EncipherFeedback(ours, key);
            EXPECT_EQ(ours, ReferenceBlowfish(python, "encrypt", key, plain, dir));

            // The reference output is deciphered here to show that our decipher undoes
            // pycryptodome's encipher, not only our own.
            std::vector<uint8_t> back = ReferenceBlowfish(python, "encrypt", key, plain, dir);
            DecipherFeedback(back, key);
            EXPECT_EQ(back, plain);
        }
    }
}

TEST(FeedbackCipher, KeysOutsideOneTo56BytesAreRefused) {
    std::vector<uint8_t> bytes{1, 2, 3};
    // An empty key, one of 57 bytes, and one whose first byte is zero, which leaves no key at all
    // because a key ends at its first zero byte.
    for (const std::string& key : {""s, Key(57), "\0abc"s}) {
        try {
            EncipherFeedback(bytes, key);
            ADD_FAILURE() << "a key of " << key.size() << " bytes was taken";
        } catch (const CipherKeyError& e) {
            EXPECT_STREQ(e.what(), "Blowfish: Key must be between 1 and 56 bytes long");
        }
    }
    // The refusal comes before any byte is touched.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
    const std::vector<uint8_t> long57(57, 'k');
    // The cipher object itself also checks the key length, not only the feedback functions.
    EXPECT_THROW(BlowfishCfb8(long57, BlowfishVector{}), CipherKeyError);
    EXPECT_NO_THROW(CheckFeedbackKey(Key(56)));
}

TEST(FeedbackCipher, KeyEndsAtItsFirstZeroByte) {
    std::vector<uint8_t> a = RandomBytes(100, 1), b = a;
    EncipherFeedback(a, "ab\0cd"s);
    EncipherFeedback(b, "ab");
    EXPECT_EQ(a, b);
}

TEST(FeedbackCipher, FeedbackCarriesAcrossCallsAndResetStartsAgain) {
    const std::string key = Key(8);
    const FeedbackKey k(key);
    const std::vector<uint8_t> plain = RandomBytes(64, 2);
    std::vector<uint8_t> whole = plain;
    EncipherFeedback(whole, key);

    // The same key and starting vector that EncipherFeedback derives from the key string.
    BlowfishCfb8 cipher(k.key.Span(), k.vector);
    std::vector<uint8_t> pieces = plain;
    // 13 is no multiple of the 8-byte block, so matching the one-call result shows that the
    // feedback state carries across calls mid-block.
    cipher.Encrypt(std::span(pieces).first(13));
    cipher.Encrypt(std::span(pieces).subspan(13));
    EXPECT_EQ(pieces, whole);
    // Reset returns to the starting vector, so the same plain bytes encipher the same way again.
    cipher.Reset();
    std::vector<uint8_t> again = plain;
    cipher.Encrypt(again);
    EXPECT_EQ(again, whole);
}

TEST(FeedbackFile, LinesEndInCrLfAndTheFileIsEnciphered) {
    const std::vector<std::string> lines{"name=Ann", "note=中文", "PresentationFileName=book"};
    const std::string text = "name=Ann\r\nnote=中文\r\nPresentationFileName=book\r\n";
    EXPECT_EQ(FeedbackText(lines), text);

    OptionsRecord options;
    // With no path given, the file goes to the temporary folder with the ".fwd" extension.
    const std::string plain = WriteFeedbackFile(std::nullopt, lines, options);
    EXPECT_EQ(std::filesystem::path(plain).parent_path(), TempFolder());
    EXPECT_EQ(std::filesystem::path(plain).extension(), ".fwd");
    EXPECT_EQ(ReadText(plain), text);

    options.EncryptFeedback = true;
    options.EncryptionKey = "secret";
    const std::string enciphered = WriteFeedbackFile(std::nullopt, lines, options);
    EXPECT_EQ(std::filesystem::path(enciphered).extension(), ".fwe");
    std::vector<uint8_t> bytes = ReadFile(enciphered);
    // Enciphering adds no header or padding: the file is exactly as long as the text.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_NE(std::string(bytes.begin(), bytes.end()), text);
    DecipherFeedback(bytes, "secret");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    std::filesystem::remove(plain);
    std::filesystem::remove(enciphered);
}

TEST(FeedbackFile, ARefusedKeyWritesNothing) {
    TempDir dir;
    OptionsRecord options;
    options.EncryptFeedback = true;
    for (const std::string& key : {""s, Key(57)}) {
        options.EncryptionKey = key;
        // Counted before each refused write, so a temporary file left by either call would show up
        // as a difference.
        const std::size_t before = FilesIn(TempFolder());
        EXPECT_THROW(WriteFeedbackFile(dir / "answers.fwe", {"a=1"}, options), CipherKeyError);
        EXPECT_THROW(WriteFeedbackFile(std::nullopt, {"a=1"}, options), CipherKeyError);
        EXPECT_FALSE(std::filesystem::exists(dir / "answers.fwe"));
        EXPECT_EQ(FilesIn(TempFolder()), before);
    }
}

// A last extension of ".fwe", in any case, is replaced. Any other last extension is replaced too,
// and a name without one gets ".fwd" added. A dot in a folder's name does not count.
TEST(FeedbackFile, DecipheredNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/answers.fwe", "/d/answers.fwd"}, {"/d/answers.FWE", "/d/answers.fwd"},
        {"/d/answers", "/d/answers.fwd"},     {"/d/answers.tar.fwe", "/d/answers.tar.fwd"},
        {"/d.x/answers", "/d.x/answers.fwd"}, {"answers.txt", "answers.fwd"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DecipheredFileName(in), out) << in;
}

TEST(FeedbackFile, DecipheringWritesTheFileBesideAndNeverOverItsInput) {
    TempDir dir;
    const std::string text = "a=1\r\nb=2\r\n";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    EncipherFeedback(bytes, "k3y");
    WriteFile(dir / "in.fwe", bytes);
    WriteFile(dir / "data", bytes);

    // A link in the place of the plain file is neither followed nor replaced; an earlier
    // plain file is replaced.
    WriteFile(dir / "other", "untouched");
    // A link named as the output, pointing at another file, must make deciphering fail without
    // writing through the link.
    std::filesystem::create_symlink(dir / "other", dir / "in.fwd");
    EXPECT_THROW(DecipherFeedbackFile(dir / "in.fwe", "k3y"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "in.fwd"));
    EXPECT_EQ(ReadText(dir / "other"), "untouched");
    std::filesystem::remove(dir / "in.fwd");
    WriteFile(dir / "in.fwd", "earlier");
    EXPECT_EQ(DecipherFeedbackFile(dir / "in.fwe", "k3y"), dir / "in.fwd");
    EXPECT_EQ(ReadText(dir / "in.fwd"), text);

    // A name without the extension still gets a plain file beside it.
    EXPECT_EQ(DecipherFeedbackFile(dir / "data", "k3y"), dir / "data.fwd");
    EXPECT_EQ(ReadText(dir / "data.fwd"), text);

    // A ".fwd" file would be deciphered over itself.
    WriteFile(dir / "plain.fwd", bytes);
    // A ".fwd" input maps to the same name, so deciphering is refused and the input stays as it
    // was.
    EXPECT_THROW(DecipherFeedbackFile(dir / "plain.fwd", "k3y"), std::runtime_error);
    EXPECT_EQ(ReadFile(dir / "plain.fwd"), bytes);

    try {
        DecipherFeedbackFile(dir / "missing.fwe", "k3y");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The error must name the missing input file.
        EXPECT_NE(std::string(e.what()).find(dir / "missing.fwe"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.fwd"));
    EXPECT_THROW(DecipherFeedbackFile(dir / "in.fwe", Key(57)), CipherKeyError);
}

TEST(FeedbackFileOutput, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    std::filesystem::create_directory(dir / "target");
    OptionsRecord options;
    const std::vector<std::string> lines{"a=1"};
    EXPECT_THROW(WriteFeedbackFile(std::string(dir / "target"), lines, options),
                 std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "target"));
    // Only the target folder remains: the failed write left no temporary file beside it.
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    EXPECT_THROW(WriteFeedbackFile(std::string(dir / "no/such/folder"), lines, options),
                 std::runtime_error);

    WriteFeedbackFile(std::string(dir / "out"), lines, options);
    EXPECT_EQ(ReadFile(dir / "out"), std::vector<uint8_t>({'a', '=', '1', '\r', '\n'}));
    // The written file is readable and writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(dir / "out").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace
} // namespace fw::test
