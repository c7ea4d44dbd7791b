#pragma once
// Ed25519 signatures and the SHA digests they are made over, through libgcrypt; the
// signing key file; the fingerprint that names a public key to people.
//
// The key file (written 0600, never logged), 80 bytes, integers little-endian:
//
//    0   8  magic       the bytes "FWSIGKEY"
//    8   4  version     u32, 1
//   12   4  algorithm   u32, 1: Ed25519
//   16  32  secret      the 32-byte Ed25519 secret (the seed the key is made from)
//   48  32  public key  the 32-byte Ed25519 public key of that secret
//
// A fingerprint is the SHA-256 digest of the 32 public key bytes, written in base32
// (RFC 4648 alphabet, no padding: 52 letters and digits) in groups of four joined by "-".

#include "core/Error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace fw {

inline constexpr std::size_t kPublicKeySize = 32;
inline constexpr std::size_t kSecretKeySize = 32;
inline constexpr std::size_t kSignatureSize = 64;
inline constexpr std::size_t kKeyFileSize = 80;

using PublicKey = std::array<std::uint8_t, kPublicKeySize>;
using Signature = std::array<std::uint8_t, kSignatureSize>;
using Sha256Digest = std::array<std::uint8_t, 32>;

// libgcrypt initialised once for the process (its version check before any other call).
// Throws fw::Error when the library is older than the one built against.
void InitialiseGcrypt();

// An Ed25519 key pair. The secret is wiped when the object goes.
class SigningKey {
public:
    // A new key from the library's strong random source.
    static SigningKey Generate();
    // The key of a 32-byte secret and its public key, checked to belong together (a
    // signature made with the secret verifies with the public key). Throws SigningError.
    static SigningKey FromParts(std::span<const std::uint8_t> secret, const PublicKey& publicKey);

    SigningKey(const SigningKey& other);
    SigningKey& operator=(const SigningKey& other);
    ~SigningKey();

    const PublicKey& Public() const { return public_; }
    std::span<const std::uint8_t, kSecretKeySize> Secret() const { return secret_; }

    // The Ed25519 signature of `message` (the message itself, not a digest of it).
    Signature Sign(std::span<const std::uint8_t> message) const;

private:
    SigningKey() = default;
    std::array<std::uint8_t, kSecretKeySize> secret_{};
    PublicKey public_{};
};

// True when `signature` is `key`'s Ed25519 signature of `message`.
bool VerifySignature(const PublicKey& key, std::span<const std::uint8_t> message,
                     const Signature& signature);

// The fingerprint of a public key (see above): "K5QX-3MZA-...".
std::string KeyFingerprint(const PublicKey& key);

// SHA-256 over bytes given in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void Update(std::span<const std::uint8_t> bytes);
    Sha256Digest Finish();

private:
    void* handle_ = nullptr;
};

// The key file's 80 bytes (see above) and back. ReadKeyFileBytes throws SigningError
// naming `name` and the field for anything but a well-formed version 1 key file whose
// halves belong together.
std::array<std::uint8_t, kKeyFileSize> KeyFileBytes(const SigningKey& key);
SigningKey ReadKeyFileBytes(std::span<const std::uint8_t> bytes, const std::string& name);

// Writes a new key file at `path` with mode 0600 (through OutputFile: whole or not at
// all). An existing file is never replaced: a signing key lost is an identity lost.
// Throws FileError naming the path.
void WriteKeyFile(const std::string& path, const SigningKey& key);
// Reads the key file at `path`. Throws SigningError / FileError naming it.
SigningKey ReadKeyFile(const std::string& path);

// Overwrites `size` bytes at `data` with zeros in a way the compiler keeps.
void WipeBytes(void* data, std::size_t size);

} // namespace fw
