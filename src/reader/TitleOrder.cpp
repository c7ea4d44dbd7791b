#include "reader/TitleOrder.h"

#include "core/CaseFold.h"

#include <algorithm>

namespace fw::reader {

bool TitleLess(std::string_view a, std::string_view b) {
    // Folding keeps the byte length, and UTF-8 byte order is code point order.
    const int folded = FoldCase(a).compare(FoldCase(b));
    if (folded != 0) return folded < 0;
    return a < b;
}

void SortTitles(std::vector<std::string>& titles) {
    std::sort(titles.begin(), titles.end(),
              [](const std::string& a, const std::string& b) { return TitleLess(a, b); });
}

} // namespace fw::reader
