/*
 * Keeps the entries in a vector in stored order, plus a hash index from each usable name's lookup
 * key to the first entry with that key. Every lookup folds the asked name in the same way and goes
 * through that index.
 */
#include "core/Catalog.h"

#include "core/CaseFold.h"
#include "core/StoredName.h"

namespace fw {

std::string Catalog::LookupKey(std::string_view name) {
    std::string key = FoldCase(name);
    // Folding keeps the byte length, so replacing backslashes afterwards works byte by byte:
    // "C:\Site\A.htm" becomes "c:/site/a.htm".
    for (char& c : key)
        if (c == '\\') c = '/';
    return key;
}

size_t Catalog::Add(std::string name, StoredFileEntry def) {
    const size_t i = entries_.size();
    std::string key = LookupKey(name);
    const bool usable = IsUsableName(name);
    entries_.push_back(CatalogEntry{std::move(name), std::move(def)});
    try {
        // try_emplace leaves an existing key alone, so for a duplicate name the index keeps the
        // earlier entry. If inserting throws, the entry is removed again so the vector and the
        // index stay matched.
        if (usable) index_.try_emplace(std::move(key), i);
    } catch (...) {
        entries_.pop_back();
        throw;
    }
    return i;
}

void Catalog::Clear() {
    entries_.clear();
    index_.clear();
}

void Catalog::Reserve(size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
}

std::optional<size_t> Catalog::IndexOf(std::string_view name) const {
    if (!IsUsableName(name)) return std::nullopt;
    const auto it = index_.find(LookupKey(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

const StoredFileEntry* Catalog::Find(std::string_view name) const {
    const auto i = IndexOf(name);
    return i ? &entries_[*i].Def : nullptr;
}

std::optional<std::string> Catalog::Unreachable(size_t i) const {
    const std::string& name = entries_.at(i).Name;
    if (name.empty()) return "the name is empty";
    if (!IsUsableName(name)) return "the name holds control bytes";
    const std::optional<size_t> first = IndexOf(name);
    // Adding 1 turns the zero-based index into the entry number users see: index 2 reads "entry
    // 3".
    if (first && *first != i) return "entry " + std::to_string(*first + 1) + " has the same name";
    return std::nullopt;
}

} // namespace fw
