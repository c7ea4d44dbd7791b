#pragma once
// Well-formed UTF-8: reading one character, testing a text, cutting a text without
// splitting a character.

#include <cstddef>
#include <string_view>

namespace fw {

// The length of the well-formed UTF-8 sequence at the start of `s` (shortest form, no
// surrogates, at most U+10FFFF) and its code point in `code`; 0 when the bytes are not one
// (or `s` is empty).
std::size_t Utf8SequenceLength(std::string_view s, char32_t& code);

// True when the whole of `s` is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// The longest start of `s` of at most `maxBytes` bytes that does not split a character.
std::string_view CutToBytes(std::string_view s, std::size_t maxBytes);

// The start of `s` holding at most `maxCharacters` characters (a byte that is not part of
// well-formed UTF-8 counts as one character).
std::string_view CutToCharacters(std::string_view s, std::size_t maxCharacters);

} // namespace fw
