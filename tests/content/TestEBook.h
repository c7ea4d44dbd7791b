#pragma once
// Small eBooks and folders made for the content tests, in a fresh private folder that is
// removed when the fixture goes.

#include "TempDir.h"
#include "compress/Methods.h"
#include "compress/TCompress.h"
#include "core/ByteWriter.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fw::content::testing {

struct StoredFile {
    std::string name; // full source path, as the author's disk spelt it
    std::string content;
    bool coded = true; // LH5 stored item; false: the bytes unchanged
};

class ScratchFolder {
public:
    const std::string& path() const { return folder_.path(); }

    // Writes a file below the folder (creating its folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& content) const {
        const std::string file = folder_ / relative;
        fw::test::WriteFile(file, content);
        return file;
    }

private:
    fw::test::TempDir folder_;
};

// Writes an eBook at `path`: a stand-in driver, the stored files, the catalog and the
// trailer; returns what the reader loads back from it.
inline EBookContents WriteEBook(const std::string& path, const std::vector<StoredFile>& files,
                                const std::string& sourceRoot, bool allowExternal = false) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes, path);
    out.WriteText("#!driver stand-in\n");
    Catalog catalog;
    for (const StoredFile& f : files) {
        StoredFileEntry def;
        def.FileOffset = static_cast<int32_t>(out.position());
        std::vector<uint8_t> stored;
        std::span<const uint8_t> content(reinterpret_cast<const uint8_t*>(f.content.data()),
                                         f.content.size());
        if (f.coded) {
            compress::TCompress().CompressBytes(content, stored, compress::kMethodLh5);
        } else {
            stored.assign(content.begin(), content.end());
            def.Uncompressed = true;
        }
        out.WriteBytes(stored);
        def.StoredSize = static_cast<int32_t>(stored.size());
        catalog.Add(FoldCase(f.name), def);
    }
    EBookTail tail;
    tail.HomePage = "index.htm";
    tail.SourceRoot = sourceRoot;
    TCompilerOptions options;
    options.AllowExternal = allowExternal;
    WriteEBookCatalog(out, catalog, tail, {}, options, EBookIdBytes{});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return LoadEBook(path);
}

} // namespace fw::content::testing
