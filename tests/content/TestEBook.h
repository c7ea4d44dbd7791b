#pragma once
// Small eBooks and folders made for the content tests, in a fresh private folder that is
// removed when the fixture goes.

#include "common/TempDir.h"
#include "common/TestEBook.h"
#include "core/EBookFile.h"

#include <string>
#include <vector>

namespace fw::content::testing {

// Bytes as text, for comparing what a request gave.
inline std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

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

// Writes an eBook at `path` (the shared test writer) and returns what the reader loads
// back from it.
inline EBookContents WriteEBook(const std::string& path, const std::vector<StoredFile>& files,
                                const std::string& sourceRoot, bool allowExternal = false) {
    fw::test::TestEBookSpec spec;
    for (const StoredFile& f : files)
        spec.files.push_back({f.name, f.content, f.coded});
    spec.tail.SourceRoot = sourceRoot;
    spec.options.AllowExternal = allowExternal;
    return fw::test::WriteTestEBook(path, spec);
}

} // namespace fw::content::testing
