#pragma once
// The most bytes the coded bytes of a stored item can stand for with its method, whatever
// they hold. A header that claims more cannot be backed by its data: the item is refused
// before anything is expanded (a damaged or hostile item may not make a reader produce,
// or keep, what it merely claims).

#include <cstdint>

namespace fw::compress {

// For `coded` coded bytes of method 1 (RLE), 2 (LZH) or 4 (LH5); any other method has no
// bound of its own (UINT64_MAX).
uint64_t MostExpandedSize(int method, uint64_t coded);

} // namespace fw::compress
