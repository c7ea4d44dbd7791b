#include "authoring/CodeFile.h"
#include "core/FormatLimits.h"

#include "compress/CompressErrors.h"
#include "compress/TCompress.h"
#include "core/PageText.h"
#include "core/PathOps.h"
#include "core/WholeFile.h"

#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace fw::authoring {

namespace {

[[noreturn]] void TooLarge(const std::string& path) {
    throw std::runtime_error(path + ": larger than " + std::to_string(kMaxFieldValue) +
                             " bytes, more than an eBook "
                             "can store in one file");
}

std::vector<uint8_t> ReadSource(const std::string& path) {
    std::vector<uint8_t> bytes = ReadWholeFile(path, kMaxFieldValue + 1);
    if (bytes.size() > kMaxFieldValue) TooLarge(path);
    return bytes;
}

// The catalog values of a page, from its text up to its first zero byte.
void TakePageValues(std::span<const uint8_t> bytes, TCodedFile& coded) {
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    const size_t n = zero ? size_t(static_cast<const uint8_t*>(zero) - bytes.data()) : bytes.size();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), n);
    coded.Title = ExtractTitle(text);
    coded.Keywords = ExtractKeywords(text);
    coded.HasFrameset = HasFrameset(text);
    coded.NoIndex = HasNoIndex(text);
}

} // namespace

std::vector<uint8_t> EmbedFonts(std::span<const uint8_t> page) {
    return StringToStream(RewriteFontUrls(StreamToString(page)));
}

TCodedFile CodeSourceFile(const std::string& path, bool embedFonts, const TStoredBytesFn& inspect) {
    std::vector<uint8_t> bytes = ReadSource(path);
    TCodedFile coded;
    coded.SourceSize = bytes.size();
    const bool page = IsPage(path);
    if (page && embedFonts) bytes = EmbedFonts(bytes);
    if (page) TakePageValues(bytes, coded);
    if (inspect) inspect(bytes);

    if (ShouldCompress(path)) {
        compress::TCompress compressor;
        compressor.CompressBytes(bytes, coded.Stored, kMethodLH5);
        coded.Uncompressed = false;
    } else {
        coded.Stored = std::move(bytes);
        coded.Uncompressed = true;
    }
    return coded;
}

TCodedFile CodeSourceFileInto(const std::string& path, bool embedFonts, compress::Stream& out,
                              const TStoredBytesFn& inspect) {
    TCodedFile coded;
    coded.Uncompressed = !ShouldCompress(path);
    std::vector<uint8_t> page;
    std::optional<compress::SpanStream> inMemory;
    std::optional<compress::FileStream> file;
    compress::Stream* in = nullptr;
    if (IsPage(path)) {
        page = ReadSource(path);
        coded.SourceSize = page.size();
        if (embedFonts) page = EmbedFonts(page);
        TakePageValues(page, coded);
        if (inspect) inspect(page);
        in = &inMemory.emplace(page);
    } else {
        in = &file.emplace(path);
        coded.SourceSize = file->Size();
        if (coded.SourceSize > kMaxFieldValue) TooLarge(path);
    }

    try {
        if (coded.Uncompressed) {
            // The file itself, copied in pieces.
            constexpr size_t kPiece = 1 << 20;
            const auto piece = std::make_unique<uint8_t[]>(kPiece);
            uint64_t copied = 0;
            while (const size_t n = in->Read(piece.get(), kPiece)) {
                out.Write(piece.get(), n);
                copied += n;
            }
            coded.SourceSize = copied;
        } else {
            compress::TCompress().CompressStream(out, *in, kMethodLH5);
        }
    } catch (const compress::ESourceEnded& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    return coded;
}

} // namespace fw::authoring
