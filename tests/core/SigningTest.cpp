// Ed25519 through libgcrypt, the key file and the fingerprint.
#include "core/Signing.h"
#include "common/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fw {
namespace {

using fw::test::ReadFile;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Turns hex text into bytes two digits at a time; the loop needs i + 1 < size, so a trailing odd
// digit is dropped, e.g. "0a1" gives the single byte 0x0a.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Fills a fixed-size array from hex text; input shorter than N bytes leaves the remaining entries
// zero, since out is value-initialised.
template <size_t N> std::array<uint8_t, N> HexArray(std::string_view hex) {
    std::array<uint8_t, N> out{};
    const std::vector<uint8_t> bytes = Hex(hex);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

// The first test of RFC 8032, section 7.1: the empty message.
TEST(Signing, SignsAsEd25519Does) {
    const auto secret = Hex("9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f");
    const auto publicKey =
        HexArray<32>("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const auto expected = HexArray<64>(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701"
        "cf9b46bd25bf5f0595bbe24655141438e7a100b");
    // FromParts pairs a secret held as a vector with a public key held as an array. Ed25519
    // signing is deterministic, so signing the empty message must give the published signature
    // byte for byte.
    const SigningKey key = SigningKey::FromParts(secret, publicKey);
    EXPECT_EQ(key.Sign({}), expected);
    EXPECT_TRUE(VerifySignature(publicKey, {}, expected));
    Signature changed = expected;
    // Flipping one bit of the signature must make verification fail.
    changed[10] ^= 1;
    EXPECT_FALSE(VerifySignature(publicKey, {}, changed));
    // A message of one zero byte differs from the empty message, so the same signature must not
    // verify for it.
    const uint8_t one[] = {0};
    EXPECT_FALSE(VerifySignature(publicKey, one, expected));
}

TEST(Signing, NewKeysSignAndDifferEachTime) {
    const SigningKey a = SigningKey::Generate();
    const SigningKey b = SigningKey::Generate();
    // Two generated keys must differ, so Generate draws fresh key material on each call.
    EXPECT_NE(a.Public(), b.Public());
    const uint8_t message[] = "an eBook";
    EXPECT_TRUE(VerifySignature(a.Public(), message, a.Sign(message)));
    EXPECT_FALSE(VerifySignature(b.Public(), message, a.Sign(message)));
    // A secret and someone else's public key are refused as a pair.
    EXPECT_THROW(SigningKey::FromParts(a.Secret(), b.Public()), SigningError);
}

TEST(Signing, TheFingerprintIsTheKeysSha256InGroupsOfBase32) {
    // SHA-256 of 32 zero bytes is 66687aad f862bd77 6c8fc18b 8e9f8e20 08971485 ...
    const std::string fingerprint = KeyFingerprint(PublicKey{});
    // Thirteen groups of four base32 characters make 52 characters, exactly enough for the 256
    // bits of SHA-256 at five bits each (256 / 5 rounds up to 52), so no padding appears.
    EXPECT_THAT(fingerprint, MatchesRegex("([A-Z2-7]{4}-){12}[A-Z2-7]{4}"));
    // Eight base32 characters cover 40 bits, the first five hash bytes given above; the hyphen
    // after the fourth is part of the format.
    EXPECT_EQ(fingerprint.substr(0, 9), "MZUH-VLPY");
    const SigningKey key = SigningKey::Generate();
    EXPECT_EQ(KeyFingerprint(key.Public()), KeyFingerprint(key.Public()));
    EXPECT_NE(KeyFingerprint(key.Public()), fingerprint);
}

TEST(Signing, TheKeyFileIsPrivateAndNeverReplaced) {
    TempDir dir;
    const std::string path = dir / "author.key";
    const SigningKey key = SigningKey::Generate();
    WriteKeyFile(path, key);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits too, so the file must be exactly
    // owner read and write.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // kKeyFileSize is 80, as the damaged-file messages below show.
    EXPECT_EQ(ReadFile(path).size(), kKeyFileSize);
    EXPECT_EQ(ReadKeyFile(path).Public(), key.Public());

    // A second write to an existing path must throw, and the first key must still read back
    // afterwards.
    try {
        WriteKeyFile(path, SigningKey::Generate());
        ADD_FAILURE() << "an existing key file was replaced";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("never replaced"));
    }
    EXPECT_EQ(ReadKeyFile(path).Public(), key.Public());
}

// The cases touch byte 0 for the magic, 8 for the version, 12 for the algorithm, 20 inside the
// secret and 60 inside the public key; a flipped bit in either key half is caught by the same pair
// check that FromParts makes.
TEST(Signing, ADamagedKeyFileIsRefusedNamingTheFault) {
    TempDir dir;
    const SigningKey key = SigningKey::Generate();
    const auto good = KeyFileBytes(key);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* message;
    } cases[] = {
        {"short", [](auto& b) { b.pop_back(); }, "79 bytes, not 80"},
        {"long", [](auto& b) { b.push_back(0); }, "81 bytes, not 80"},
        {"magic", [](auto& b) { b[0] = 'X'; }, "magic"},
        {"version", [](auto& b) { b[8] = 2; }, "version 2"},
        {"algorithm", [](auto& b) { b[12] = 9; }, "algorithm 9"},
        {"secret", [](auto& b) { b[20] ^= 1; }, "does not belong"},
        {"public key", [](auto& b) { b[60] ^= 1; }, "does not belong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy of the good bytes, so one case's damage never carries
        // into the next.
        std::vector<uint8_t> bytes(good.begin(), good.end());
        c.damage(bytes);
        const std::string path = dir / (std::string(c.what) + ".key");
        WriteFile(path, bytes);
        try {
            ReadKeyFile(path);
            ADD_FAILURE() << "read";
        } catch (const SigningError& e) {
            // Every refusal must name the file it came from as well as the fault.
            EXPECT_THAT(e.what(), HasSubstr(path));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

} // namespace
} // namespace fw
