#pragma once
// The eBook appended to a copy of the program. In file order:
//
//    1  driver             a copy of the compiling executable
//    2  stored files       each file's stored bytes, back to back, in catalog order (an
//                          entry may instead name exactly an earlier entry's bytes: one
//                          file stored once under several names)
//    3  entry count N      i32; the offset of this field is the catalog offset
//    4  N entries          name (scrambled StreamShortString), then the StoredFileEntry
//    5  HomePage           scrambled StreamShortString (as are 6 to 9)
//    6  SourceRoot
//    7  SmtpServer
//    8  SplashFile
//    9  LogoFile
//   10  SplashMilliseconds i32
//   11  translation length L, i32
//   12  translation data   L bytes (one stored item of the coder)
//   13  options record     OptionsRecord
//   14  EBookId            16 bytes, a GUID in its in-memory layout
//   15  catalog offset     i32   \ the trailer: the last 8 bytes of the file
//   16  TrailerMagic       i32   /
//
// All integers are little-endian; offsets are absolute file offsets and fit 31 bits.
//
// The reader checks every count, length and offset against the bytes that lie between the
// catalog offset and the trailer, that the catalog fills that room exactly, and that the
// stored files lie back to back (or exactly repeat an earlier entry's bytes) and end at the
// catalog offset; a damaged file ends in a
// FormatError naming the file and the field.

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/Catalog.h"
#include "core/CompilerOptions.h"
#include "core/ReadOnlyFile.h"
#include "core/StoredFileEntry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

inline constexpr int32_t kTrailerMagic = 0x012A51EF; // the bytes EF 51 2A 01
inline constexpr size_t kEBookTrailerSize = 8;

// A GUID in its in-memory layout: u32, two u16 (little-endian) and eight bytes.
using EBookIdBytes = std::array<uint8_t, 16>;

// Fields 5 to 10.
struct EBookTail {
    std::string HomePage;   // file name of the start page, case as the author had it
    std::string SourceRoot; // compile-time source folder, no trailing separator
    std::string SmtpServer; // "host" or "host:port"; may be empty
    std::string SplashFile; // path of the splash picture; empty for none
    std::string LogoFile;   // path of the logo picture; empty for none
    int32_t SplashMilliseconds = 0;

    bool operator==(const EBookTail&) const = default;
};

// Everything appended to an eBook except the stored bytes themselves.
struct EBookContents {
    uint64_t FileSize = 0;
    int32_t CatalogOffset = 0;
    fw::Catalog Catalog;
    EBookTail Tail;
    std::vector<uint8_t> Translation; // field 12 as stored (coded); empty when L = 0
    OptionsRecord Options;
    EBookIdBytes EBookId{};
};

// True when the last four bytes of the file are the TrailerMagic. A file that cannot be
// opened or is shorter than four bytes is no eBook.
bool CheckForEBook(const std::string& path);
bool CheckForEBook(const ReadOnlyFile& file);
bool CheckForEBook(ByteReader& in);

// Reads fields 3 to 16 of the eBook at `path` (or of an open file, or of the reader's
// whole input), in the order the viewer loads them. Throws FormatError for a file that is
// no eBook or is damaged.
EBookContents LoadEBook(const std::string& path);
EBookContents LoadEBook(std::shared_ptr<const ReadOnlyFile> file);
EBookContents LoadEBook(ByteReader& in);

// The raw stored bytes of one file (coded unless def.Uncompressed), after checking that
// they lie inside the file. `name` (the catalog name) is used in error messages.
std::vector<uint8_t> ReadStoredBytes(const std::string& path, const StoredFileEntry& def,
                                     std::string_view name = {});
std::vector<uint8_t> ReadStoredBytes(ByteReader& in, const StoredFileEntry& def,
                                     std::string_view name = {});

// The same bytes handed out in pieces, for files too large to hold: the range is checked
// when the reader is made; each Read takes the next bytes from the file (so the file may
// be read by others in between). Errors are FormatErrors naming the file and the entry.
class StoredBytesReader {
public:
    StoredBytesReader(ByteReader& in, const StoredFileEntry& def, std::string_view name = {});
    // Bytes of the stored file.
    uint64_t size() const { return end_ - begin_; }
    // Copies up to `max` of the next bytes to `dst`; returns how many, 0 after the last.
    size_t Read(uint8_t* dst, size_t max);

private:
    ByteReader& in_;
    std::string label_;
    uint64_t begin_;
    uint64_t next_;
    uint64_t end_;
};

// `value` as a 32-bit file offset or size; throws FormatError naming `what` when it
// exceeds 2^31-1 (an eBook's offsets are 32-bit).
int32_t ToFileOffset(uint64_t value, std::string_view what);

// Writes fields 3 to 16 at the writer's position, which becomes the catalog offset, and
// returns that offset. The entries' stored bytes must lie back to back in catalog order
// (or exactly repeat an earlier entry's) and end at that offset (as the reader requires). Throws
// FormatError for what the format cannot hold (an offset past 2^31-1, a name or tail string longer
// than 255 bytes); the message names the value.
int32_t WriteEBookCatalog(ByteWriter& out, const Catalog& catalog, const EBookTail& tail,
                          std::span<const uint8_t> translation, const OptionsRecord& options,
                          const EBookIdBytes& id);
int32_t WriteEBookCatalog(ByteWriter& out, const EBookContents& contents);

} // namespace fw
