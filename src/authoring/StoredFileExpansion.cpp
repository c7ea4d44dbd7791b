/*
 * Turns one stored file of an eBook back into its bytes: StoredBytesReader reads the stored bytes,
 * and a plain entry is copied straight to the sink in 64 KB pieces, while a coded entry is handed
 * through StoredSource to TCompress's ExpandItem.
 */
#include "authoring/StoredFileExpansion.h"

#include "compress/TCompress.h"
#include "core/EBookFile.h"

#include <memory>

namespace fw::authoring {

namespace {

// The stored bytes as the coders' input.
class StoredSource final : public compress::ByteSource {
public:
    explicit StoredSource(StoredBytesReader& reader) : reader_(reader) {}
    size_t Read(uint8_t* dst, size_t max) override { return reader_.Read(dst, max); }

private:
    StoredBytesReader& reader_;
};

constexpr size_t kPiece = 64 * 1024;

} // namespace

void ExpandStoredFile(ByteReader& ebook, const StoredFileEntry& def, std::string_view name,
                      compress::ByteSink& out) {
    StoredBytesReader reader(ebook, def, name);
    if (def.Uncompressed) {
        // The file itself.
        const auto piece = std::make_unique<uint8_t[]>(kPiece);
        // The loop ends when Read returns 0, which is taken as the end of the stored bytes.
        while (const size_t n = reader.Read(piece.get(), kPiece))
            out.Write(piece.get(), n);
        return;
    }
    StoredSource source(reader);
    compress::TCompress().ExpandItem(source, reader.size(), out);
}

} // namespace fw::authoring
