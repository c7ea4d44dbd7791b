#pragma once
// The order in which the reader sees page titles (the history, the favorites tree).
//
// Titles compare letter by letter without regard to case (FoldCase: "Ä" with "ä", "Σ"
// with "σ"), by code point; two titles that differ only in case, or in letters the
// folding leaves alone, are ordered by their bytes. So the order is total and the same
// on every machine, whatever its locale: "apple" < "Banana" < "banana" < "cherry".
// Chinese titles follow code point order (not pinyin or stroke order).

#include <string>
#include <string_view>
#include <vector>

namespace fw::reader {

bool TitleLess(std::string_view a, std::string_view b);

// `titles` in that order.
void SortTitles(std::vector<std::string>& titles);

} // namespace fw::reader
