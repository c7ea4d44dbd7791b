#include "core/Signing.h"

#include "core/OutputFile.h"
#include "core/WholeFile.h"

#include <gcrypt.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/stat.h>

namespace fw {

namespace {

constexpr std::string_view kKeyMagic = "FWSIGKEY";
constexpr std::uint32_t kKeyVersion = 1;
constexpr std::uint32_t kAlgorithmEd25519 = 1;

[[noreturn]] void Fail(const std::string& what, gcry_error_t error) {
    throw SigningError(what + ": " + gcry_strerror(error));
}

// An S-expression of the library, released when it goes.
struct Sexp {
    gcry_sexp_t s = nullptr;
    Sexp() = default;
    explicit Sexp(gcry_sexp_t value) : s(value) {}
    ~Sexp() { gcry_sexp_release(s); }
    Sexp(const Sexp&) = delete;
    Sexp& operator=(const Sexp&) = delete;
};

// The bytes of the token `name` found in `from`: exactly `size` of them, or an error.
template <std::size_t N>
void TakeToken(gcry_sexp_t from, const char* name, std::array<std::uint8_t, N>& to) {
    Sexp token(gcry_sexp_find_token(from, name, 0));
    std::size_t length = 0;
    const char* data = token.s ? gcry_sexp_nth_data(token.s, 1, &length) : nullptr;
    if (!data || length != N)
        throw SigningError(std::string("Ed25519: the library gave no ") + std::to_string(N) +
                           "-byte value \"" + name + "\"");
    std::memcpy(to.data(), data, N);
}

void PutU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

std::string Base32(std::span<const std::uint8_t> bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 5) {
            out += kAlphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits > 0) out += kAlphabet[(buffer << (5 - bits)) & 31];
    return out;
}

} // namespace

void InitialiseGcrypt() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            if (!gcry_check_version(GCRYPT_VERSION))
                throw Error("libgcrypt is older than the version built against");
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
    });
}

void WipeBytes(void* data, std::size_t size) {
    if (data && size) ::explicit_bzero(data, size);
}

SigningKey SigningKey::Generate() {
    InitialiseGcrypt();
    Sexp parameters;
    if (gcry_error_t e =
            gcry_sexp_build(&parameters.s, nullptr, "(genkey (ecc (curve Ed25519)(flags eddsa)))"))
        Fail("Ed25519 key parameters", e);
    Sexp pair;
    if (gcry_error_t e = gcry_pk_genkey(&pair.s, parameters.s)) Fail("Ed25519 key generation", e);
    Sexp secretPart(gcry_sexp_find_token(pair.s, "private-key", 0));
    if (!secretPart.s) throw SigningError("Ed25519: the library gave no private key");
    SigningKey key;
    TakeToken(secretPart.s, "d", key.secret_);
    TakeToken(secretPart.s, "q", key.public_);
    return key;
}

SigningKey SigningKey::FromParts(std::span<const std::uint8_t> secret, const PublicKey& publicKey) {
    if (secret.size() != kSecretKeySize)
        throw SigningError("an Ed25519 secret has 32 bytes, not " + std::to_string(secret.size()));
    SigningKey key;
    std::memcpy(key.secret_.data(), secret.data(), kSecretKeySize);
    key.public_ = publicKey;
    static constexpr std::uint8_t kProbe[] = "the halves of a signing key belong together";
    if (!VerifySignature(publicKey, kProbe, key.Sign(kProbe)))
        throw SigningError("the public key does not belong to the secret");
    return key;
}

SigningKey::SigningKey(const SigningKey& other) : secret_(other.secret_), public_(other.public_) {}

SigningKey& SigningKey::operator=(const SigningKey& other) {
    secret_ = other.secret_;
    public_ = other.public_;
    return *this;
}

SigningKey::~SigningKey() {
    WipeBytes(secret_.data(), secret_.size());
}

Signature SigningKey::Sign(std::span<const std::uint8_t> message) const {
    InitialiseGcrypt();
    Sexp secret;
    if (gcry_error_t e = gcry_sexp_build(&secret.s, nullptr,
                                         "(private-key (ecc (curve Ed25519)(flags eddsa)(d %b)))",
                                         int(secret_.size()), secret_.data()))
        Fail("Ed25519 secret", e);
    Sexp data;
    if (gcry_error_t e =
            gcry_sexp_build(&data.s, nullptr, "(data (flags eddsa)(hash-algo sha512)(value %b))",
                            int(message.size()), message.data()))
        Fail("Ed25519 message", e);
    Sexp value;
    if (gcry_error_t e = gcry_pk_sign(&value.s, data.s, secret.s)) Fail("Ed25519 signing", e);
    std::array<std::uint8_t, 32> r{}, s{};
    TakeToken(value.s, "r", r);
    TakeToken(value.s, "s", s);
    Signature signature{};
    std::memcpy(signature.data(), r.data(), 32);
    std::memcpy(signature.data() + 32, s.data(), 32);
    return signature;
}

bool VerifySignature(const PublicKey& key, std::span<const std::uint8_t> message,
                     const Signature& signature) {
    InitialiseGcrypt();
    Sexp publicKey;
    if (gcry_error_t e = gcry_sexp_build(&publicKey.s, nullptr,
                                         "(public-key (ecc (curve Ed25519)(flags eddsa)(q %b)))",
                                         int(key.size()), key.data()))
        Fail("Ed25519 public key", e);
    Sexp data;
    if (gcry_error_t e =
            gcry_sexp_build(&data.s, nullptr, "(data (flags eddsa)(hash-algo sha512)(value %b))",
                            int(message.size()), message.data()))
        Fail("Ed25519 message", e);
    Sexp value;
    if (gcry_error_t e = gcry_sexp_build(&value.s, nullptr, "(sig-val (eddsa (r %b)(s %b)))", 32,
                                         signature.data(), 32, signature.data() + 32))
        Fail("Ed25519 signature", e);
    // Any failure (a point not on the curve included) is a signature that does not hold.
    return gcry_pk_verify(value.s, data.s, publicKey.s) == 0;
}

std::string KeyFingerprint(const PublicKey& key) {
    InitialiseGcrypt();
    std::array<std::uint8_t, 32> digest{};
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), key.data(), key.size());
    const std::string letters = Base32(digest);
    std::string grouped;
    for (std::size_t i = 0; i < letters.size(); i += 4) {
        if (i) grouped += '-';
        grouped += letters.substr(i, 4);
    }
    return grouped;
}

Sha256::Sha256() {
    InitialiseGcrypt();
    gcry_md_hd_t h = nullptr;
    if (gcry_error_t e = gcry_md_open(&h, GCRY_MD_SHA256, 0)) Fail("SHA-256", e);
    handle_ = h;
}

Sha256::~Sha256() {
    gcry_md_close(static_cast<gcry_md_hd_t>(handle_));
}

void Sha256::Update(std::span<const std::uint8_t> bytes) {
    gcry_md_write(static_cast<gcry_md_hd_t>(handle_), bytes.data(), bytes.size());
}

Sha256Digest Sha256::Finish() {
    Sha256Digest digest{};
    const unsigned char* value = gcry_md_read(static_cast<gcry_md_hd_t>(handle_), GCRY_MD_SHA256);
    if (!value) throw SigningError("SHA-256: no digest");
    std::memcpy(digest.data(), value, digest.size());
    return digest;
}

std::array<std::uint8_t, kKeyFileSize> KeyFileBytes(const SigningKey& key) {
    std::array<std::uint8_t, kKeyFileSize> bytes{};
    std::memcpy(bytes.data(), kKeyMagic.data(), kKeyMagic.size());
    PutU32(bytes.data() + 8, kKeyVersion);
    PutU32(bytes.data() + 12, kAlgorithmEd25519);
    std::memcpy(bytes.data() + 16, key.Secret().data(), kSecretKeySize);
    std::memcpy(bytes.data() + 48, key.Public().data(), kPublicKeySize);
    return bytes;
}

SigningKey ReadKeyFileBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto fail = [&](const std::string& what) -> void {
        throw SigningError(name + ": no signing key file: " + what);
    };
    if (bytes.size() != kKeyFileSize)
        fail("it holds " + std::to_string(bytes.size()) + " bytes, not " +
             std::to_string(kKeyFileSize));
    if (std::memcmp(bytes.data(), kKeyMagic.data(), kKeyMagic.size()) != 0)
        fail("it does not begin with the key file's magic");
    if (const std::uint32_t version = GetU32(bytes.data() + 8); version != kKeyVersion)
        fail("version " + std::to_string(version) + " is not known");
    if (const std::uint32_t algorithm = GetU32(bytes.data() + 12); algorithm != kAlgorithmEd25519)
        fail("algorithm " + std::to_string(algorithm) + " is not known");
    PublicKey publicKey{};
    std::memcpy(publicKey.data(), bytes.data() + 48, kPublicKeySize);
    try {
        return SigningKey::FromParts(bytes.subspan(16, kSecretKeySize), publicKey);
    } catch (const SigningError& e) {
        throw SigningError(name + ": " + e.what());
    }
}

void WriteKeyFile(const std::string& path, const SigningKey& key) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        throw FileError(path + " exists: a signing key is never replaced (its eBooks "
                               "could no longer be told apart from others')");
    if (errno != ENOENT) throw FileError(path + ": " + std::strerror(errno));
    OutputOptions options;
    options.Mode = OutputMode::Private;
    OutputFile output(path, std::move(options));
    std::array<std::uint8_t, kKeyFileSize> bytes = KeyFileBytes(key);
    try {
        output.Writer().WriteBytes(bytes);
    } catch (...) {
        WipeBytes(bytes.data(), bytes.size());
        throw;
    }
    WipeBytes(bytes.data(), bytes.size());
    output.Commit();
}

SigningKey ReadKeyFile(const std::string& path) {
    std::vector<std::uint8_t> bytes = ReadWholeFile(path, kKeyFileSize + 1);
    try {
        SigningKey key = ReadKeyFileBytes(bytes, path);
        WipeBytes(bytes.data(), bytes.size());
        return key;
    } catch (...) {
        WipeBytes(bytes.data(), bytes.size());
        throw;
    }
}

} // namespace fw
