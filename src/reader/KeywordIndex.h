#pragma once
// The keyword index of an eBook: every keyword the catalog keeps of its pages (the META
// keywords the compile stores with each page), each once, in the reader's order, with the
// pages that carry it; and the keywords that hold what the reader typed in the filter.
//
// A page's stored keywords are split at commas and semicolons (also their full-width
// forms and the ideographic comma); character references are decoded and each keyword made
// one line of plain text, at most kMaxKeywordBytes. Keywords that differ only in letter case
// or white space are one keyword (the first spelling met is shown). A page marked NOINDEX is
// left out, as searches leave it out; a catalog name that lookups never reach is no page;
// a file stored under several names counts once.
//
// The order is the caller's (the shell compares in the interface's language); the model
// holds no locale of its own. Memory stays bounded by what the catalog holds: at most
// kMaxKeywords keywords.

#include "core/Catalog.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::reader {

struct IndexKeyword {
    std::string text;                 // as shown: one line of plain text
    std::string folded;               // case folded, what the filter is matched against
    std::vector<std::size_t> entries; // catalog indexes of its pages, in catalog order
};

class KeywordIndex {
public:
    static constexpr std::size_t kMaxKeywordBytes = 200;
    static constexpr std::size_t kMaxKeywords = 100000;
    // True when keyword a comes before keyword b.
    using Order = std::function<bool(const std::string& a, const std::string& b)>;

    // The keywords of `catalog`, sorted by `less`.
    void Build(const Catalog& catalog, const Order& less);
    void Clear() { keywords_.clear(); }

    bool empty() const { return keywords_.empty(); }
    std::size_t size() const { return keywords_.size(); }
    const std::vector<IndexKeyword>& Keywords() const { return keywords_; }

    // The indexes (into Keywords()) of the keywords that hold `filter`, without regard to
    // letter case or runs of white space, in order; an empty filter: all of them.
    std::vector<std::size_t> Matching(std::string_view filter) const;

private:
    std::vector<IndexKeyword> keywords_;
};

// The keywords of one page's stored META keywords, in their order, cleaned as above
// (empty pieces left out).
std::vector<std::string> SplitKeywords(std::string_view stored);

// The name a page of the index goes by when the reader chooses among several: its title,
// cleaned as a keyword is, or its catalog name when it has none.
std::string IndexPageTitle(const CatalogEntry& entry);

} // namespace fw::reader
