#pragma once
// Coding one source file as the eBook stores it: pages (with font embedding on) get their
// local font references rewritten, files of the store-unchanged types are kept as they
// are, every other file becomes a stored item of method LH5 (which the coder itself keeps
// plain when coding would not make it smaller). Pages also give their catalog values.
//
// Files up to kInMemoryLimit are read and coded in memory (on the compile's worker
// threads); larger ones are coded in pieces straight from the file into the eBook, so that
// no file is held whole, however large: a large page is read in pieces twice, first for
// its values and the size of what is stored (fonts rewritten), then for the coder.

#include "compress/Stream.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace fw::authoring {

// Method number of the LHA lh5 coder.
inline constexpr int kMethodLH5 = 4;

// The largest file coded in memory.
inline constexpr uint64_t kInMemoryLimit = 8 << 20;

struct CodedFile {
    std::vector<uint8_t> Stored; // the bytes that go into the eBook (coded in memory)
    bool Uncompressed = false;   // the stored bytes are the file itself
    std::string Title;           // pages only
    std::string Keywords;        // pages only
    bool HasFrameset = false;
    bool NoIndex = false;
    uint64_t SourceSize = 0; // bytes read from the source file
};

// The font-reference rewrite applied to a page before it is stored: the page's text up to
// its first zero byte, with "src: url(file://" references turned into eBook addresses.
std::vector<uint8_t> EmbedFonts(std::span<const uint8_t> page);

// Hears the bytes of a file as the eBook stores them (a page after its font rewrite), for
// every file the coder holds whole (pages up to the in-memory limit): the compile report
// reads them there.
using StoredBytesFn = std::function<void(std::span<const uint8_t>)>;

// Reads and codes the file at `path` in memory. Throws an fw::Error naming the file
// when it cannot be read or is larger than a stored item can say (2^31 - 1 bytes).
CodedFile CodeSourceFile(const std::string& path, bool embedFonts,
                         const StoredBytesFn& inspect = {});

// Codes the file at `path` into `out` at its position, reading the file in pieces (a page
// too); `out` ends after the stored bytes, and Stored stays empty. The coder's fall-back
// to plain storage reads the file again and writes over what it had written. Errors as
// CodeSourceFile, and `out`'s own.
CodedFile CodeSourceFileInto(const std::string& path, bool embedFonts, compress::Stream& out);

} // namespace fw::authoring
