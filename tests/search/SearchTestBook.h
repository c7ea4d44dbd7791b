#pragma once
// Small eBooks for the search tests: pages given as text, with the catalog values the
// compiler would store for them (or others, to tell where a value came from), written to a
// file of the test's own.

#include "TempDir.h"
#include "compress/Methods.h"
#include "compress/TCompress.h"
#include "core/ByteWriter.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"
#include "core/PageText.h"
#include "core/PathOps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw::search::testbook {

struct Page {
    std::string name; // path below the source folder ("a.htm", "sub/b.html")
    std::string text;
    // Catalog values; nothing: what the compiler extracts from the text.
    std::optional<std::string> title = std::nullopt;
    std::optional<std::string> keywords = std::nullopt;
    std::optional<bool> noIndex = std::nullopt;
    std::optional<bool> frameset = std::nullopt;
    bool coded = true;   // LH5 stored item; false: the bytes unchanged
    bool damage = false; // a coded item whose byte sum no longer agrees
};

struct Book {
    std::string path;
    EBookContents contents;
};

inline constexpr const char* kSourceRoot = "/home/ann/Site";

inline EBookIdBytes TestId(uint8_t seed) {
    EBookIdBytes id{};
    for (uint8_t i = 0; i < id.size(); ++i)
        id[i] = uint8_t(seed + i);
    return id;
}

// Writes the eBook at `path`; catalog names are the lower-cased source root plus the name.
inline Book WriteBook(const std::string& path, const std::vector<Page>& pages,
                      const TCompilerOptions& options = {}, const EBookIdBytes& id = TestId(1)) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes, path);
    out.WriteText("#!driver stand-in\n");
    Catalog catalog;
    for (const Page& page : pages) {
        StoredFileEntry def;
        def.FileOffset = static_cast<int32_t>(out.position());
        const std::string text = StreamToString(StringToStream(page.text));
        if (IsPage(page.name)) {
            def.Title = page.title.value_or(ExtractTitle(text));
            def.Keywords = page.keywords.value_or(ExtractKeywords(text));
            def.NoIndex = page.noIndex.value_or(HasNoIndex(text));
            def.HasFrameset = page.frameset.value_or(HasFrameset(text));
        }
        std::vector<uint8_t> stored;
        const std::vector<uint8_t> content = StringToStream(page.text);
        if (page.coded) {
            compress::TCompress().CompressBytes(content, stored, compress::kMethodLh5);
            if (page.damage) stored[15] ^= 0x5A; // the byte sum in the header
        } else {
            stored = content;
            def.Uncompressed = true;
        }
        out.WriteBytes(stored);
        def.StoredSize = static_cast<int32_t>(stored.size());
        catalog.Add(FoldCase(std::string(kSourceRoot) + "/" + page.name), def);
    }
    EBookTail tail;
    tail.HomePage = "index.htm";
    tail.SourceRoot = kSourceRoot;
    WriteEBookCatalog(out, catalog, tail, {}, options, id);
    fw::test::WriteFile(path, bytes);
    return {path, LoadEBook(path)};
}

// The catalog name of a page of WriteBook.
inline std::string NameOf(const std::string& page) {
    return FoldCase(std::string(kSourceRoot) + "/" + page);
}

} // namespace fw::search::testbook
