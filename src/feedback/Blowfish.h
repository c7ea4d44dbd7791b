#pragma once
// Blowfish in 8-bit cipher feedback mode, the cipher of enciphered feedback files. The
// cipher itself comes from libgcrypt.
//
// Per byte: the shift register is enciphered; the first byte of the result, combined by
// exclusive or with the input byte, is the output byte; the register moves one byte
// towards its start and takes the ciphertext byte as its last byte. Output has the
// length of the input: no header, padding or checksum.

#include "feedback/Error.h"
#include "feedback/SecretBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace fw::feedback {

inline constexpr std::size_t kBlowfishMinKey = 1;
inline constexpr std::size_t kBlowfishMaxKey = 56;

using BlowfishVector = std::array<std::uint8_t, 8>;

class BlowfishCfb8 {
public:
    // Keys the cipher: key bytes (1 to 56, else CipherKeyError) and the initialisation
    // vector, which also becomes the shift register.
    BlowfishCfb8(std::span<const std::uint8_t> key, const BlowfishVector& vector);
    // Burns the key schedule and the register.
    ~BlowfishCfb8();
    BlowfishCfb8(const BlowfishCfb8&) = delete;
    BlowfishCfb8& operator=(const BlowfishCfb8&) = delete;

    // Enciphers or deciphers the bytes in place, continuing from the current register.
    void Encrypt(std::span<std::uint8_t> bytes);
    void Decrypt(std::span<std::uint8_t> bytes);
    // Puts the vector back into the shift register.
    void Reset();

private:
    void* handle_ = nullptr; // gcry_cipher_hd_t
    BlowfishVector vector_{};
};

} // namespace fw::feedback
