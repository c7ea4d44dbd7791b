#pragma once
// The generated case folding data behind CaseFold.h (see scripts/gen-casefold-table).

#include <cstddef>
#include <cstdint>

namespace fw::detail {

struct CaseFoldPair {
    std::uint32_t from;
    std::uint32_t to;
};

// Sorted by `from`; `to` always has the UTF-8 length of `from`.
extern const CaseFoldPair kCaseFoldPairs[];
extern const std::size_t kCaseFoldPairCount;

} // namespace fw::detail
