#pragma once
// Coding one source file as the eBook stores it: pages (with font embedding on) get their
// local font references rewritten, files of the store-unchanged types are kept as they
// are, every other file becomes a stored item of method LH5 (which the coder itself keeps
// plain when coding would not make it smaller). Pages also give their catalog values.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fw::authoring {

// Method number of the LHA lh5 coder.
inline constexpr int kMethodLH5 = 4;

struct TCodedFile {
    std::vector<uint8_t> Stored; // the bytes that go into the eBook
    bool Uncompressed = false;   // Stored is the file itself
    std::string Title;           // pages only
    std::string Keywords;        // pages only
    bool HasFrameset = false;
    bool NoIndex = false;
    uint64_t SourceSize = 0; // bytes read from the source file
};

// The font-reference rewrite applied to a page before it is stored: the page's text up to
// its first zero byte, with "src: url(file://" references turned into eBook addresses.
std::vector<uint8_t> EmbedFonts(std::span<const uint8_t> page);

// Reads and codes the file at `path`. Throws std::runtime_error naming the file when it
// cannot be read or is larger than a stored item can say (2^31 - 1 bytes).
TCodedFile CodeSourceFile(const std::string& path, bool embedFonts);

} // namespace fw::authoring
