#pragma once
// The one limit of the program's formats: sizes, offsets and counts are stored in signed
// 32-bit fields, so none of them may exceed 2^31 - 1 (an eBook's offsets, a stored item's
// size, a count in a saved search, a framed string's length).

#include <cstdint>

namespace fw {

inline constexpr uint64_t kMaxFieldValue = 2147483647;

} // namespace fw
