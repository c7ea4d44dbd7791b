#pragma once
// Small eBooks written on the fly for the tests of every layer: a few bytes standing in for
// the driver, the stored files (coded as LH5 stored items or kept unchanged), the catalog
// with the values the compiler would store for pages (or others, to tell where a value came
// from), the tail, the options record and the identifier.

#include "common/TempDir.h"
#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "core/ByteWriter.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"
#include "core/PageText.h"
#include "core/PathOps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw::test {

struct TestStoredFile {
    std::string name;    // the full source path; the catalog holds it lower-cased
    std::string content; // the file's bytes
    bool coded = true;   // an LH5 stored item; false: the bytes unchanged
    // A page's catalog values; nothing: what the compiler extracts from the content.
    std::optional<std::string> title = std::nullopt;
    std::optional<std::string> keywords = std::nullopt;
    std::optional<bool> noIndex = std::nullopt;
    std::optional<bool> frameset = std::nullopt;
    bool damage = false; // a coded item whose byte sum no longer agrees
    // The content is the stored bytes themselves (with `coded`: a hand-made or damaged item).
    bool storedAsGiven = false;
};

// A tail whose home page is "index.htm".
inline EBookTail HomePageTail() {
    EBookTail tail;
    tail.HomePage = "index.htm";
    return tail;
}

struct TestEBookSpec {
    std::vector<TestStoredFile> files;
    EBookTail tail = HomePageTail();
    OptionsRecord options;
    EBookIdBytes id{};
    std::string driver = "#!driver stand-in\n";
    std::vector<uint8_t> translation; // the translation block's stored item; empty: none
};

// Writes the eBook at `path` and returns what the reader loads back from it.
inline EBookContents WriteTestEBook(const std::string& path, const TestEBookSpec& spec) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes, path);
    out.WriteText(spec.driver);
    Catalog catalog;
    for (const TestStoredFile& file : spec.files) {
        StoredFileEntry def;
        def.FileOffset = static_cast<int32_t>(out.position());
        if (IsPage(file.name)) {
            const std::string text = StreamToString(StringToStream(file.content));
            def.Title = file.title.value_or(ExtractTitle(text));
            def.Keywords = file.keywords.value_or(ExtractKeywords(text));
            def.NoIndex = file.noIndex.value_or(HasNoIndex(text));
            def.HasFrameset = file.frameset.value_or(HasFrameset(text));
        }
        const std::vector<uint8_t> content(file.content.begin(), file.content.end());
        std::vector<uint8_t> stored;
        if (file.storedAsGiven) {
            stored = content;
            def.Uncompressed = !file.coded;
        } else if (file.coded) {
            compress::ItemCoder().CompressBytes(content, stored, compress::kMethodLh5);
            if (file.damage) stored[15] ^= 0x5A; // the byte sum in the header
        } else {
            stored = content;
            def.Uncompressed = true;
        }
        out.WriteBytes(stored);
        def.StoredSize = static_cast<int32_t>(stored.size());
        catalog.Add(FoldCase(file.name), def);
    }
    WriteEBookCatalog(out, catalog, spec.tail, spec.translation, spec.options, spec.id);
    WriteFile(path, bytes);
    return LoadEBook(path);
}

} // namespace fw::test
