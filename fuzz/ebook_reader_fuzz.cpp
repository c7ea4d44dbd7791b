// libFuzzer target over the eBook reader: any input either loads or ends in FormatError.
// What loads is written again behind the same stored bytes and must read back the same.
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/EBookFile.h"
#include "core/StoredName.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

bool Same(const fw::EBookContents& a, const fw::EBookContents& b) {
    if (a.Catalog.size() != b.Catalog.size()) return false;
    for (size_t i = 0; i < a.Catalog.size(); ++i) {
        if (a.Catalog[i].Name != b.Catalog[i].Name) return false;
        if (!(a.Catalog[i].Def == b.Catalog[i].Def)) return false;
    }
    return a.Tail == b.Tail && a.Translation == b.Translation && a.Options == b.Options &&
           a.EBookId == b.EBookId && a.CatalogOffset == b.CatalogOffset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::ByteReader in(std::span<const uint8_t>(data, size), "fuzz.exe");
    fw::EBookContents book;
    try {
        book = fw::LoadEBook(in);
    } catch (const fw::FormatError&) {
        return 0;
    }
    // Every entry with a usable name is found by it (no other is), and its stored bytes lie
    // inside the input.
    for (const auto& entry : book.Catalog) {
        if ((book.Catalog.Find(entry.Name) != nullptr) != fw::IsUsableName(entry.Name))
            std::abort();
        const auto bytes = fw::ReadStoredBytes(in, entry.Def, entry.Name);
        if (bytes.size() != size_t(entry.Def.StoredSize)) std::abort();
    }
    std::vector<uint8_t> copy(data, data + book.CatalogOffset);
    fw::ByteWriter out(copy, "copy.exe");
    fw::WriteEBookCatalog(out, book);
    fw::ByteReader again(copy, "copy.exe");
    book.FileSize = copy.size();
    if (!Same(fw::LoadEBook(again), book)) std::abort();
    return 0;
}
