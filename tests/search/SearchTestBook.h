#pragma once
// Small eBooks for the search tests: pages given as text, with the catalog values the
// compiler would store for them (or others, to tell where a value came from), written to a
// file of the test's own.

#include "common/TestEBook.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"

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

// Writes the eBook at `path` (the shared test writer); catalog names are the lower-cased
// source root plus the name.
inline Book WriteBook(const std::string& path, const std::vector<Page>& pages,
                      const OptionsRecord& options = {}, const EBookIdBytes& id = TestId(1)) {
    fw::test::TestEBookSpec spec;
    for (const Page& page : pages)
        spec.files.push_back({std::string(kSourceRoot) + "/" + page.name, page.text, page.coded,
                              page.title, page.keywords, page.noIndex, page.frameset, page.damage});
    spec.tail.SourceRoot = kSourceRoot;
    spec.options = options;
    spec.id = id;
    return {path, fw::test::WriteTestEBook(path, spec)};
}

// The catalog name of a page of WriteBook.
inline std::string NameOf(const std::string& page) {
    return FoldCase(std::string(kSourceRoot) + "/" + page);
}

} // namespace fw::search::testbook
