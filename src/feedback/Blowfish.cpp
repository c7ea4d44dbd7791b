#include "feedback/Blowfish.h"

#include "core/Signing.h"

#include <gcrypt.h>
#include <string>

namespace fw::feedback {

namespace {

// libgcrypt wants its version check once before any other call (src/core/Signing).
void InitialiseLibrary() {
    try {
        InitialiseGcrypt();
    } catch (const std::runtime_error& e) {
        throw CipherError(e.what());
    }
}

[[noreturn]] void Fail(const char* what, gcry_error_t error) {
    throw CipherError(std::string("Blowfish: ") + what + ": " + gcry_strerror(error));
}

gcry_cipher_hd_t Handle(void* h) {
    return static_cast<gcry_cipher_hd_t>(h);
}

} // namespace

BlowfishCfb8::BlowfishCfb8(std::span<const std::uint8_t> key, const BlowfishVector& vector)
    : vector_(vector) {
    if (key.size() < kBlowfishMinKey || key.size() > kBlowfishMaxKey) throw CipherKeyError();
    InitialiseLibrary();
    gcry_cipher_hd_t h = nullptr;
    if (gcry_error_t e = gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CFB8, 0))
        Fail("cannot open the cipher", e);
    handle_ = h;
    // The library refuses keys whose S-boxes hold a repeated word; every key of the
    // right length must work, as it does in every other implementation.
    gcry_cipher_ctl(h, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    gcry_error_t e = gcry_cipher_setkey(h, key.data(), key.size());
    if (e && gcry_err_code(e) != GPG_ERR_WEAK_KEY) {
        gcry_cipher_close(h);
        handle_ = nullptr;
        Fail("cannot set the key", e);
    }
    try {
        Reset();
    } catch (...) {
        gcry_cipher_close(h);
        handle_ = nullptr;
        throw;
    }
}

BlowfishCfb8::~BlowfishCfb8() {
    // Closing wipes the library's context; the vector is part of the key material.
    if (handle_) gcry_cipher_close(Handle(handle_));
    WipeMemory(vector_.data(), vector_.size());
}

void BlowfishCfb8::Encrypt(std::span<std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (gcry_error_t e =
            gcry_cipher_encrypt(Handle(handle_), bytes.data(), bytes.size(), nullptr, 0))
        Fail("cannot encipher", e);
}

void BlowfishCfb8::Decrypt(std::span<std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (gcry_error_t e =
            gcry_cipher_decrypt(Handle(handle_), bytes.data(), bytes.size(), nullptr, 0))
        Fail("cannot decipher", e);
}

void BlowfishCfb8::Reset() {
    gcry_cipher_hd_t h = Handle(handle_);
    gcry_cipher_reset(h);
    if (gcry_error_t e = gcry_cipher_setiv(h, vector_.data(), vector_.size()))
        Fail("cannot set the vector", e);
}

} // namespace fw::feedback
