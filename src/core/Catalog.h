#pragma once
// Catalog: the entries of an eBook, (name, StoredFileEntry) pairs in stored order. The name is
// the lower-cased full source path of the file as the writer's platform spelt it. Lookup
// ignores letter case (non-ASCII letters of UTF-8 names included) and treats "/" and "\"
// alike, so a catalog written with Windows paths (c:\site\a.htm) is found by
// c:/Site/A.htm too. Lookup goes through a hash index, so large catalogs stay fast.
//
// Names are unique in a catalog written by the program. Should a damaged or hostile file
// hold one name twice (equal under the lookup rule above), both entries are kept in order
// and lookup finds the first: every reader (the viewer, cat, extract) means the same entry
// by a name. An entry whose name is unusable (empty, or holding a control byte; see
// core/StoredName) is kept for listing but never found, and no unusable name finds
// anything.

#include "core/StoredFileEntry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fw {

struct CatalogEntry {
    std::string Name;
    StoredFileEntry Def;
};

class Catalog {
public:
    using const_iterator = std::vector<CatalogEntry>::const_iterator;

    // The form names are compared in: case folded, "\" turned into "/".
    static std::string LookupKey(std::string_view name);

    // Appends an entry; returns its index.
    size_t Add(std::string name, StoredFileEntry def);
    void Clear();
    // Room for n entries (only for counts the caller knows to be real).
    void Reserve(size_t n);

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const CatalogEntry& operator[](size_t i) const { return entries_[i]; }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Index of the (first) entry with this name, compared as described above; nullopt for
    // an unusable name.
    std::optional<size_t> IndexOf(std::string_view name) const;
    bool Contains(std::string_view name) const { return IndexOf(name).has_value(); }
    // The entry's record, or nullptr. The pointer stays valid until the next Add or Clear.
    const StoredFileEntry* Find(std::string_view name) const;

    // Why no lookup reaches entry i ("the name holds control bytes", "entry 3 has the same
    // name"), or nullopt when lookups by its name find it.
    std::optional<std::string> Unreachable(size_t i) const;

private:
    std::vector<CatalogEntry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

} // namespace fw
