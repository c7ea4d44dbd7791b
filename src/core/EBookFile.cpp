/*
 * Reads and writes the catalog and trailer that follow the stored files of an eBook. Reading
 * starts from the last 8 bytes: CheckForEBook tests the magic, ReadCatalogOffset takes the catalog
 * offset, and LoadEBook then opens a window between that offset and the trailer. Inside it,
 * LoadEBook reads the entries, tail, translation, options and id in stream order, and they must
 * fill the window exactly. The reader and the writer share StoredOrder, so both apply the same
 * back-to-back rule to stored bytes. File contents are read separately, whole by ReadStoredBytes
 * or in pieces by StoredBytesReader, each after checking the entry's range.
 */
#include "core/EBookFile.h"
#include "core/FormatLimits.h"

#include "core/StreamStrings.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace fw {

namespace {

// The smallest stream form of one catalog entry: an empty name, two offsets, two empty
// strings and three flags.
constexpr uint64_t kMinEntrySize = 4 + 4 + 4 + 4 + 4 + 3;

// An unnamed entry is labelled just "stored file"; otherwise the name follows, as in "stored file
// /site/a.htm".
std::string StoredFileLabel(std::string_view name) {
    return name.empty() ? std::string("stored file") : "stored file " + std::string(name);
}

std::string EntryLabel(size_t number) {
    return "catalog entry " + std::to_string(number);
}

// Stored bytes of an entry must lie between the start of the file and `limit`.
void CheckStoredRange(ByteReader& in, const StoredFileEntry& def, uint64_t limit,
                      std::string_view limitName) {
    // Negative values are refused before the casts below, since a negative int32_t converted to
    // uint64_t would wrap to a huge value. After these checks each value is at most 2^31-1, so
    // their 64-bit sum cannot overflow.
    if (def.FileOffset < 0)
        in.Fail("file offset " + std::to_string(def.FileOffset) + " is negative");
    if (def.StoredSize < 0)
        in.Fail("stored size " + std::to_string(def.StoredSize) + " is negative");
    const uint64_t end = uint64_t(def.FileOffset) + uint64_t(def.StoredSize);
    // The end may equal the limit, so bytes that end exactly at the catalog offset pass.
    if (end > limit) {
        in.Fail("stored size " + std::to_string(def.StoredSize) + " at offset " +
                std::to_string(def.FileOffset) + " runs past " + std::string(limitName) + " " +
                std::to_string(limit));
    }
}

// The order of the stored bytes: each entry's bytes follow the previous entry's, back to
// back, or are exactly the bytes of an earlier entry (one file stored once and named
// twice). Any other overlap or gap is damage.
class StoredOrder {
public:
    // True when `def` may come next.
    bool Accepts(const StoredFileEntry& def) const {
        // The first entry may start anywhere, since the driver's length before it is not known
        // here. Each later entry must start at end_ or match an earlier (offset, size) pair
        // exactly.
        return first_ || uint64_t(def.FileOffset) == end_ ||
               ranges_.contains({def.FileOffset, def.StoredSize});
    }
    void Add(const StoredFileEntry& def) {
        // A repeat changes nothing. Example: (0,100), (100,50), (0,100) leave end_ at 150.
        if (!ranges_.insert({def.FileOffset, def.StoredSize}).second) return; // a repeat
        // Only a range that continues the chain moves end_. Callers check Accepts first, so a
        // range that is not a repeat is either the first or starts at end_.
        if (first_ || uint64_t(def.FileOffset) == end_)
            end_ = uint64_t(def.FileOffset) + uint64_t(def.StoredSize);
        first_ = false;
    }
    // Where the last stored bytes end.
    uint64_t End() const { return end_; }

private:
    bool first_ = true;
    uint64_t end_ = 0;
    // Every distinct (offset, size) pair seen so far, used to recognise repeats.
    std::set<std::pair<int32_t, int32_t>> ranges_;
};

} // namespace

bool CheckForEBook(ByteReader& in) {
    // Leaves the reader just after the magic; callers that read on must seek first, as
    // ReadCatalogOffset does.
    if (in.end() - in.begin() < 4) return false;
    in.Seek(in.end() - 4, "trailer magic");
    return in.ReadI32("trailer magic") == kTrailerMagic;
}

bool CheckForEBook(const std::string& path) {
    try {
        // A FormatError from opening or reading counts as "no eBook" instead of propagating.
        ByteReader in = ByteReader::OpenFile(path);
        return CheckForEBook(in);
    } catch (const FormatError&) {
        return false;
    }
}

bool CheckForEBook(const ReadOnlyFile& file) {
    std::uint8_t magic[4];
    try {
        const std::uint64_t size = file.Size();
        // Reads only the four bytes and decodes them through a ByteReader over a local buffer, so
        // the magic is read in the same little-endian way as in the other overloads.
        if (size < 4 || file.ReadAt(size - 4, magic, 4) != 4) return false;
        ByteReader in(std::span<const std::uint8_t>(magic), file.Path());
        return in.ReadI32("trailer magic") == kTrailerMagic;
    } catch (const FormatError&) {
        return false;
    }
}

EBookContents LoadEBook(const std::string& path) {
    ByteReader in = ByteReader::OpenFile(path);
    return LoadEBook(in);
}

EBookContents LoadEBook(std::shared_ptr<const ReadOnlyFile> file) {
    ByteReader in(std::move(file));
    return LoadEBook(in);
}

namespace {

// The trailer: the catalog's offset, which must lie before it.
int32_t ReadCatalogOffset(ByteReader& in, uint64_t fileEnd) {
    if (!CheckForEBook(in)) in.Fail("no eBook: the file does not end with the eBook trailer");
    // CheckForEBook only ensures four bytes, but the trailer needs eight.
    if (fileEnd < kEBookTrailerSize)
        in.Fail("file of " + std::to_string(fileEnd) + " bytes is too short for the trailer");
    const uint64_t trailerStart = fileEnd - kEBookTrailerSize;
    in.Seek(trailerStart, "catalog offset");
    const int32_t catalogOffset = in.ReadI32("catalog offset");
    // Example: in a 1000-byte file the trailer begins at 992, so offsets 0 to 992 pass.
    if (catalogOffset < 0 || uint64_t(catalogOffset) > trailerStart) {
        in.Fail("catalog offset " + std::to_string(catalogOffset) +
                " lies outside the file (the trailer begins at " + std::to_string(trailerStart) +
                ")");
    }
    return catalogOffset;
}

// The catalog's entries. The stored files lie back to back in catalog order, the last
// ending at the catalog; an entry may name exactly the bytes of an earlier one.
void ReadCatalogEntries(ByteReader& in, int32_t catalogOffset, Catalog& catalog) {
    const int32_t count = in.ReadI32("entry count");
    if (count < 0) in.Fail("entry count " + std::to_string(count) + " is negative");
    // Each entry takes at least kMinEntrySize (23) bytes, so the count is checked before Reserve
    // allocates for it: with 230 bytes left, at most 10 entries pass. Dividing rather than
    // multiplying avoids overflow.
    if (uint64_t(count) > in.remaining() / kMinEntrySize) {
        in.Fail("entry count " + std::to_string(count) + " needs at least " +
                std::to_string(uint64_t(count) * kMinEntrySize) + " bytes, only " +
                std::to_string(in.remaining()) + " left");
    }
    catalog.Reserve(size_t(count));
    StoredOrder order;
    for (int32_t i = 0; i < count; ++i) {
        // The label is made only for a message: "catalog entry 12 (/site/a.htm)".
        const std::string* entryName = nullptr;
        // entryName stays null until the name is read, so a failure inside the name reports only
        // "catalog entry N"; later failures add the name.
        ByteReader::Scope scope(in, [&i, &entryName] {
            std::string label = EntryLabel(size_t(i) + 1);
            return entryName ? label + " (" + *entryName + ")" : label;
        });
        std::string name = ReadScrambledShortString(in, "name");
        entryName = &name;
        StoredFileEntry def = StoredFileEntry::CreateFromStream(in);
        // The range check runs before the order test, so Accepts and Add only see non-negative
        // values.
        CheckStoredRange(in, def, uint64_t(catalogOffset), "the catalog offset");
        if (!order.Accepts(def)) {
            in.Fail("file offset " + std::to_string(def.FileOffset) +
                    " does not follow the previous stored file, which ends at " +
                    std::to_string(order.End()) + ", nor repeat an earlier one");
        }
        order.Add(def);
        catalog.Add(std::move(name), std::move(def));
    }
    // When there are entries, the chain must reach the catalog exactly. An empty catalog skips
    // this check, since it has no stored bytes.
    if (count > 0 && order.End() != uint64_t(catalogOffset)) {
        in.Fail("the stored files end at offset " + std::to_string(order.End()) +
                ", not at the catalog offset " + std::to_string(catalogOffset));
    }
}

EBookTail ReadTail(ByteReader& in) {
    EBookTail tail;
    // Fields 5 to 10 in stream order; the stream has no tags, so this order must match the
    // writer's.
    tail.HomePage = ReadScrambledShortString(in, "home page");
    tail.SourceRoot = ReadScrambledShortString(in, "source root");
    tail.SmtpServer = ReadScrambledShortString(in, "SMTP server");
    tail.SplashFile = ReadScrambledShortString(in, "splash file");
    tail.LogoFile = ReadScrambledShortString(in, "logo file");
    tail.SplashMilliseconds = in.ReadI32("splash time");
    return tail;
}

std::vector<uint8_t> ReadTranslation(ByteReader& in) {
    const int32_t translationLength = in.ReadI32("translation length");
    if (translationLength < 0)
        in.Fail("translation length " + std::to_string(translationLength) + " is negative");
    // Checked against the bytes left before ReadBytes allocates, so a damaged length cannot ask
    // for a huge buffer.
    if (uint64_t(translationLength) > in.remaining()) {
        in.Fail("translation length " + std::to_string(translationLength) + " exceeds the " +
                std::to_string(in.remaining()) + " bytes left");
    }
    return in.ReadBytes(uint64_t(translationLength), "translation data");
}

} // namespace

EBookContents LoadEBook(ByteReader& in) {
    EBookContents book;
    const uint64_t fileEnd = in.end();
    book.FileSize = fileEnd;
    const int32_t catalogOffset = ReadCatalogOffset(in, fileEnd);
    book.CatalogOffset = catalogOffset;

    // Fields 3 to 14 must fill the room between the catalog offset and the trailer.
    ByteReader::Window window(in, uint64_t(catalogOffset), fileEnd - kEBookTrailerSize, "catalog");
    // Each step below continues where the previous one left the reader.
    ReadCatalogEntries(in, catalogOffset, book.Catalog);
    book.Tail = ReadTail(in);
    book.Translation = ReadTranslation(in);
    book.Options = OptionsRecord::CreateFromStream(in);
    in.ReadInto(book.EBookId.data(), book.EBookId.size(), "eBook id");

    // Bytes left over before the trailer mean the catalog does not fill its room.
    if (!in.atEnd()) {
        in.Fail("the catalog ends at offset " + std::to_string(in.position()) + ", " +
                std::to_string(in.remaining()) + " bytes before the trailer");
    }
    return book;
}

std::vector<uint8_t> ReadStoredBytes(ByteReader& in, const StoredFileEntry& def,
                                     std::string_view name) {
    ByteReader::Scope scope(in, StoredFileLabel(name));
    // Checked only against the end of the file, since the catalog offset is not known here.
    CheckStoredRange(in, def, in.end(), "the end of the file");
    in.Seek(uint64_t(def.FileOffset), "file offset");
    return in.ReadBytes(uint64_t(def.StoredSize), "stored bytes");
}

StoredBytesReader::StoredBytesReader(ByteReader& in, const StoredFileEntry& def,
                                     std::string_view name)
    : in_(in), label_(StoredFileLabel(name)) {
    ByteReader::Scope scope(in, label_);
    CheckStoredRange(in, def, in.end(), "the end of the file");
    // next_ is the next byte to hand out; begin_ is kept for size().
    begin_ = next_ = uint64_t(def.FileOffset);
    end_ = begin_ + uint64_t(def.StoredSize);
}

size_t StoredBytesReader::Read(uint8_t* dst, size_t max) {
    // After the min, n never exceeds max, so the cast cannot truncate. With 100 bytes left and max
    // 4096, n is 100; the next call returns 0 without touching the reader.
    const auto n = static_cast<size_t>(std::min<uint64_t>(max, end_ - next_));
    if (n == 0) return 0;
    ByteReader::Scope scope(in_, label_);
    // Seeks on every call because others may have moved the shared reader between calls.
    in_.Seek(next_, "file offset");
    in_.ReadInto(dst, n, "stored bytes");
    next_ += n;
    return n;
}

std::vector<uint8_t> ReadStoredBytes(const std::string& path, const StoredFileEntry& def,
                                     std::string_view name) {
    ByteReader in = ByteReader::OpenFile(path);
    return ReadStoredBytes(in, def, name);
}

int32_t ToFileOffset(uint64_t value, std::string_view what) {
    // Example: 2147483648 (2^31) is refused and 2147483647 passes.
    if (value > kMaxFieldValue) {
        throw FormatError("the eBook is too large: " + std::string(what) + " " +
                          std::to_string(value) + " exceeds " + std::to_string(kMaxFieldValue));
    }
    return static_cast<int32_t>(value);
}

int32_t WriteEBookCatalog(ByteWriter& out, const Catalog& catalog, const EBookTail& tail,
                          std::span<const uint8_t> translation, const OptionsRecord& options,
                          const EBookIdBytes& id) {
    // The writer's current position, where these fields begin, becomes the catalog offset, so it
    // must fit 31 bits.
    const int32_t catalogOffset = ToFileOffset(out.position(), "catalog offset");
    // These checks make the int32_t casts of the entry count and the translation length below
    // exact.
    if (catalog.size() > kMaxFieldValue)
        throw FormatError(out.name() + ": too many catalog entries");
    if (translation.size() > kMaxFieldValue)
        throw FormatError(out.name() + ": the translation is too large");

    // Built in memory first, so that nothing is written when a value cannot be stored.
    std::vector<uint8_t> bytes;
    // A name or tail string too long to store also throws while writing into this buffer, before
    // out receives any byte.
    ByteWriter w(bytes, out.name());
    w.WriteI32(static_cast<int32_t>(catalog.size()));
    size_t number = 0;
    StoredOrder order;
    for (const auto& entry : catalog) {
        ++number;
        const StoredFileEntry& def = entry.Def;
        const std::string label = EntryLabel(number);
        // These are the reader's own range and order rules, applied before anything is written.
        if (def.FileOffset < 0 || def.StoredSize < 0 || !order.Accepts(def) ||
            uint64_t(def.FileOffset) + uint64_t(def.StoredSize) > uint64_t(catalogOffset)) {
            throw FormatError(
                out.name() + ": " + label + " (" + entry.Name + "): stored bytes at offset " +
                std::to_string(def.FileOffset) + ", size " + std::to_string(def.StoredSize) +
                " do not follow the previous file's bytes (ending at " +
                std::to_string(order.End()) + ") nor repeat an earlier file's before the " +
                "catalog offset " + std::to_string(catalogOffset));
        }
        order.Add(def);
        WriteScrambledShortString(w, entry.Name, label + " name");
        def.SaveToStream(w);
    }
    if (!catalog.empty() && order.End() != uint64_t(catalogOffset)) {
        throw FormatError(out.name() + ": the stored files end at offset " +
                          std::to_string(order.End()) + ", not at the catalog offset " +
                          std::to_string(catalogOffset));
    }
    WriteScrambledShortString(w, tail.HomePage, "home page");
    WriteScrambledShortString(w, tail.SourceRoot, "source root");
    WriteScrambledShortString(w, tail.SmtpServer, "SMTP server");
    WriteScrambledShortString(w, tail.SplashFile, "splash file");
    WriteScrambledShortString(w, tail.LogoFile, "logo file");
    w.WriteI32(tail.SplashMilliseconds);
    w.WriteI32(static_cast<int32_t>(translation.size()));
    w.WriteBytes(translation);
    options.SaveToStream(w);
    w.WriteBytes(id);
    // The trailer goes last: the catalog offset, then the magic that CheckForEBook looks for.
    w.WriteI32(catalogOffset);
    w.WriteI32(kTrailerMagic);

    out.WriteBytes(bytes);
    return catalogOffset;
}

int32_t WriteEBookCatalog(ByteWriter& out, const EBookContents& contents) {
    return WriteEBookCatalog(out, contents.Catalog, contents.Tail, contents.Translation,
                             contents.Options, contents.EBookId);
}

} // namespace fw
