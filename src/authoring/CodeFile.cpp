#include "authoring/CodeFile.h"

#include "authoring/SourceFiles.h"
#include "compress/TCompress.h"
#include "core/PageText.h"
#include "core/PathOps.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace fw::authoring {

std::vector<uint8_t> EmbedFonts(std::span<const uint8_t> page) {
    return StringToStream(RewriteFontUrls(StreamToString(page)));
}

TCodedFile CodeSourceFile(const std::string& path, bool embedFonts) {
    constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int32_t>::max());
    std::vector<uint8_t> bytes = ReadWholeFile(path, kLimit + 1);
    if (bytes.size() > kLimit)
        throw std::runtime_error(path + ": larger than 2147483647 bytes, more than an eBook "
                                        "can store in one file");
    TCodedFile coded;
    coded.SourceSize = bytes.size();
    const bool page = IsPage(path);
    if (page && embedFonts) bytes = EmbedFonts(bytes);

    if (page) {
        const std::string text = StreamToString(bytes);
        coded.Title = ExtractTitle(text);
        coded.Keywords = ExtractKeywords(text);
        coded.HasFrameset = HasFrameset(text);
        coded.NoIndex = HasNoIndex(text);
    }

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

} // namespace fw::authoring
