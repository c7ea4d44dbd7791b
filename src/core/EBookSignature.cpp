#include "core/EBookSignature.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace fw {

namespace {

constexpr std::string_view kBlockMagic = "FWSIGBLK";
constexpr std::string_view kEndMagic = "FWSIGEND";
constexpr std::string_view kMessageContext = "Folioweaver eBook signature";
// The block's own fields before the signature: what the signature covers of it.
constexpr std::size_t kSignedHeader = 64;
// The largest block a later version may use; a size beyond it is damage.
constexpr std::uint32_t kMaxBlockSize = 4096;
// Bytes read at a time while hashing.
constexpr std::size_t kPiece = 1 << 20;

void PutU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(v >> (8 * i));
}

void PutU64(std::uint8_t* at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        at[i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

std::uint64_t GetU64(const std::uint8_t* at) {
    return std::uint64_t(GetU32(at)) | std::uint64_t(GetU32(at + 4)) << 32;
}

bool Holds(const std::uint8_t* at, std::string_view magic) {
    return std::memcmp(at, magic.data(), magic.size()) == 0;
}

// Exactly `n` bytes at `offset`, or a FormatError.
void ReadExactly(const ReadOnlyFile& file, std::uint64_t offset, std::uint8_t* dst, std::size_t n,
                 std::string_view field) {
    if (file.ReadAt(offset, dst, n) != n)
        throw FormatError(file.Path() + ": signature block: " + std::string(field) +
                          " runs past the end of the file");
}

[[noreturn]] void Damaged(const ReadOnlyFile& file, const std::string& what) {
    throw FormatError(file.Path() + ": signature block: " + what);
}

} // namespace

std::array<std::uint8_t, kSignatureBlockSize> EncodeSignatureBlock(const SignatureBlock& block) {
    std::array<std::uint8_t, kSignatureBlockSize> bytes{};
    std::uint8_t* b = bytes.data();
    std::memcpy(b, kBlockMagic.data(), kBlockMagic.size());
    PutU32(b + 8, kSignatureBlockVersion);
    PutU32(b + 12, kSignatureBlockSize);
    PutU64(b + 16, block.BlockOffset);
    PutU64(b + 24, block.SignedSize);
    std::memcpy(b + 32, block.Key.data(), block.Key.size());
    std::memcpy(b + 64, block.Value.data(), block.Value.size());
    PutU32(b + 128, kSignatureBlockSize);
    std::memcpy(b + 132, kEndMagic.data(), kEndMagic.size());
    return bytes;
}

std::vector<std::uint8_t> SignedMessage(const SignatureBlock& block, const Sha256Digest& covered) {
    const auto header = EncodeSignatureBlock(block);
    std::vector<std::uint8_t> message(kMessageContext.begin(), kMessageContext.end());
    message.push_back(0);
    message.insert(message.end(), header.begin(), header.begin() + kSignedHeader);
    message.insert(message.end(), covered.begin(), covered.end());
    return message;
}

Sha256Digest DigestCoveredBytes(const ReadRangeFn& read, std::uint64_t fileSize,
                                std::uint64_t blockOffset, const std::string& name) {
    Sha256 hash;
    const auto piece = std::make_unique<std::uint8_t[]>(kPiece);
    auto hashRange = [&](std::uint64_t from, std::uint64_t to) {
        while (from < to) {
            const std::size_t want = std::size_t(std::min<std::uint64_t>(kPiece, to - from));
            const std::size_t got = read(from, piece.get(), want);
            if (got != want)
                throw FormatError(name + ": the file ends at " + std::to_string(from + got) +
                                  ", before the " + std::to_string(fileSize) +
                                  " bytes the signature covers");
            hash.Update({piece.get(), got});
            from += got;
        }
    };
    hashRange(0, blockOffset);
    hashRange(blockOffset + kSignatureBlockSize, fileSize);
    return hash.Finish();
}

std::uint64_t SignatureAnchor(const EBookContents& contents) {
    if (!contents.Catalog.empty()) return std::uint64_t(contents.Catalog[0].Def.FileOffset);
    return std::uint64_t(contents.CatalogOffset);
}

std::optional<SignatureBlock> FindSignatureBlock(const ReadOnlyFile& file,
                                                 const EBookContents& contents) {
    return FindSignatureBlock(file, SignatureAnchor(contents));
}

std::optional<SignatureBlock> FindSignatureBlock(const ReadOnlyFile& file, std::uint64_t anchor) {
    std::uint8_t tail[12];
    const bool endFound = anchor >= sizeof tail &&
                          file.ReadAt(anchor - sizeof tail, tail, sizeof tail) == sizeof tail &&
                          Holds(tail + 4, kEndMagic);
    if (!endFound) {
        // The end magic is gone; a block's magic where a version 1 block would begin says
        // the block was damaged, not that there never was one.
        std::uint8_t head[8];
        if (anchor >= kSignatureBlockSize &&
            file.ReadAt(anchor - kSignatureBlockSize, head, sizeof head) == sizeof head &&
            Holds(head, kBlockMagic))
            Damaged(file, "its end magic is damaged");
        return std::nullopt;
    }
    const std::uint32_t size = GetU32(tail);
    if (size < kSignatureBlockSize || size > kMaxBlockSize || size > anchor)
        Damaged(file, "block size " + std::to_string(size) + " is impossible before offset " +
                          std::to_string(anchor));
    const std::uint64_t start = anchor - size;
    std::vector<std::uint8_t> bytes(size);
    ReadExactly(file, start, bytes.data(), size, "the block");
    const std::uint8_t* b = bytes.data();
    if (!Holds(b, kBlockMagic)) Damaged(file, "its magic is damaged");
    if (const std::uint32_t version = GetU32(b + 8); version != kSignatureBlockVersion)
        Damaged(file, "version " + std::to_string(version) + ", which this program cannot verify");
    if (const std::uint32_t stated = GetU32(b + 12); stated != size || size != kSignatureBlockSize)
        Damaged(file, "block size " + std::to_string(stated) + " differs from the size " +
                          std::to_string(size) + " at its end");
    SignatureBlock block;
    block.BlockOffset = GetU64(b + 16);
    block.SignedSize = GetU64(b + 24);
    std::memcpy(block.Key.data(), b + 32, block.Key.size());
    std::memcpy(block.Value.data(), b + 64, block.Value.size());
    if (block.BlockOffset != start)
        Damaged(file, "block offset " + std::to_string(block.BlockOffset) +
                          " is not where the block lies (" + std::to_string(start) + ")");
    const std::uint64_t fileSize = file.Size();
    if (block.SignedSize != fileSize)
        Damaged(file, "it signs " + std::to_string(block.SignedSize) + " bytes, the file has " +
                          std::to_string(fileSize));
    return block;
}

SignatureCheck CheckEBookSignature(const ReadOnlyFile& file, const EBookContents& contents) {
    return CheckEBookSignature(file, SignatureAnchor(contents));
}

SignatureCheck CheckEBookSignature(const ReadOnlyFile& file, std::uint64_t anchor) {
    SignatureCheck check;
    std::optional<SignatureBlock> block;
    try {
        block = FindSignatureBlock(file, anchor);
        if (!block) return check;
        check.Key = block->Key;
        check.Signer = KeyFingerprint(block->Key);
        const Sha256Digest digest =
            DigestCoveredBytes([&file](std::uint64_t offset, std::uint8_t* dst,
                                       std::size_t n) { return file.ReadAt(offset, dst, n); },
                               block->SignedSize, block->BlockOffset, file.Path());
        if (VerifySignature(block->Key, SignedMessage(*block, digest), block->Value)) {
            check.State = SignatureState::Signed;
            return check;
        }
        check.Problem = file.Path() + ": the signature does not match the eBook's bytes: the "
                                      "eBook was changed after it was signed";
    } catch (const std::exception& e) {
        check.Problem = e.what();
    }
    check.State = SignatureState::Broken;
    return check;
}

} // namespace fw
