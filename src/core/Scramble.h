#pragma once
// The one-byte scrambler of the catalog's names and strings and of three strings of the
// options record. Every byte is replaced by its exclusive-or with kScrambleByte, so
// Scramble is its own inverse.
//
// 0xFF never occurs in UTF-8 text (nor in GBK text), so the scrambled form of such text
// never holds a zero byte, and a StreamShortString (which stops at a zero byte) never
// cuts a name or key short.

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

inline constexpr uint8_t kScrambleByte = 0xFF;

// A scrambled (or unscrambled) copy of `text`.
std::string Scramble(std::string_view text);
void ScrambleInPlace(std::string& text);

} // namespace fw
