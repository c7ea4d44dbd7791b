#pragma once
// The signature of a signed eBook: one block between the driver and the first stored file
// (before the catalog when the eBook stores no file), where no reader of the eBook's
// layout looks. Every reader finds the catalog through the trailer and the stored files
// through their catalog offsets, and none knows where the driver ends, so a signed eBook
// reads as any other; an eBook without the block is not signed.
//
// The block, version 1, 140 bytes, integers little-endian:
//
//     0   8  magic          the bytes "FWSIGBLK"
//     8   4  version        u32, 1: Ed25519 over the SHA-256 digest of the covered bytes
//    12   4  block size     u32, 140: the whole block
//    16   8  block offset   u64: the block's own offset in the file (the driver's size)
//    24   8  signed size    u64: the size of the whole eBook file
//    32  32  public key     the signer's Ed25519 public key
//    64  64  signature      Ed25519 signature (R, S) of the signed message below
//   128   4  block size     u32, the same as at 12
//   132   8  end magic      the bytes "FWSIGEND"
//
// The covered bytes are every byte of the file but the block's: [0, block offset) and
// [block offset + block size, signed size): the program, the stored files, the catalog,
// the translation, the options record, the identifier and the trailer. The signed message
// is the text "Folioweaver eBook signature" and a zero byte, the block's first 64 bytes
// (magic to public key), then the SHA-256 digest of the covered bytes in file order.
// (SHA-256, not SHA-512: processors with SHA extensions hash it at about twice the speed,
// and the viewer hashes every byte of a large eBook at each start.)
//
// The block is found from the first stored file's offset (the catalog offset when there is
// none): the 12 bytes before it end with the end magic and give the block's size. A block
// whose end magic is gone but whose magic stands where a version 1 block would begin is a
// damaged block, not an unsigned eBook. Every field is checked: the sizes, the offset
// (where the block was found), the signed size (the file's size: nothing added or cut).

#include "core/EBookFile.h"
#include "core/ReadOnlyFile.h"
#include "core/Signing.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace fw {

inline constexpr std::uint32_t kSignatureBlockVersion = 1;
inline constexpr std::uint32_t kSignatureBlockSize = 140;

struct SignatureBlock {
    std::uint64_t BlockOffset = 0;
    std::uint64_t SignedSize = 0;
    PublicKey Key{};
    Signature Value{};
};

// The block's 140 bytes.
std::array<std::uint8_t, kSignatureBlockSize> EncodeSignatureBlock(const SignatureBlock& block);

// The message the signature is made over, from the block's fields and the digest of the
// covered bytes.
std::vector<std::uint8_t> SignedMessage(const SignatureBlock& block, const Sha256Digest& covered);

// Reads `size` bytes at `offset` into `dst`; returns how many there were.
using ReadRangeFn =
    std::function<std::size_t(std::uint64_t offset, std::uint8_t* dst, std::size_t size)>;

// The SHA-256 digest of the covered bytes of a file of `fileSize` bytes whose block lies
// at `blockOffset`, read through `read` in pieces. Throws FormatError naming `name` when
// the file ends early.
Sha256Digest DigestCoveredBytes(const ReadRangeFn& read, std::uint64_t fileSize,
                                std::uint64_t blockOffset, const std::string& name);

// Where a signed eBook's block would end: the first stored file's offset, or the catalog
// offset when the eBook stores none.
std::uint64_t SignatureAnchor(const EBookContents& contents);

enum class SignatureState {
    Unsigned, // no block: an eBook written without a key, or before signing existed
    Signed,   // the block holds, and the signature of every covered byte verifies
    Broken,   // a damaged block, or a signature that does not verify
};

struct SignatureCheck {
    SignatureState State = SignatureState::Unsigned;
    PublicKey Key{};
    std::string Signer;  // the key's fingerprint (Signed and, when the block reads, Broken)
    std::string Problem; // Broken: what is wrong, naming the file
};

// The block of an eBook whose catalog was read as `contents`: nothing when it is not
// signed. Throws FormatError naming the file and the field for a damaged block.
std::optional<SignatureBlock> FindSignatureBlock(const ReadOnlyFile& file,
                                                 const EBookContents& contents);
// The same from the anchor (SignatureAnchor) of the catalog read before.
std::optional<SignatureBlock> FindSignatureBlock(const ReadOnlyFile& file, std::uint64_t anchor);

// Checks the signature of the eBook open as `file` (its catalog read as `contents`):
// unsigned, signed by whom, or broken and why. Reads every byte of the file once; may run
// on any thread.
SignatureCheck CheckEBookSignature(const ReadOnlyFile& file, const EBookContents& contents);
SignatureCheck CheckEBookSignature(const ReadOnlyFile& file, std::uint64_t anchor);

} // namespace fw
