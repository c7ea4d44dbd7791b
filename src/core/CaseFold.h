#pragma once
// Letter case of UTF-8 text. Every comparison "without regard to case" in the program goes
// through these functions, so that "Ä" matches "ä" and "Σ" matches "σ" as "A" matches "a".
//
// Folding follows the Unicode case folding for every letter whose folded form is one code
// point of the same UTF-8 length (all of Latin, Greek, Cyrillic, Armenian, Georgian,
// full-width Latin ...). Letters whose folding would change the byte length (the German
// sharp s, the Kelvin sign, the dotted capital I) are left as they stand. So the folded
// text always has exactly the byte length of the input, and a byte position found in a
// folded text is the same position in the original text.
//
// Bytes that do not form well-formed UTF-8 (text in another code page) pass through
// unchanged; only ASCII letters are folded in them.

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// `s` folded to lower case; same byte length as `s`.
std::string FoldCase(std::string_view s);
void FoldCaseInPlace(std::string& s);
// The bytes [data, data + size) folded where they lie.
void FoldCaseInPlace(char* data, std::size_t size);
// For a text that comes in pieces: folds the bytes [data, data + size) as far as the bytes
// that may follow cannot change their folding, and returns how many that is (all but the
// last one to three bytes when they may begin a character cut off at the end). Folding
// the rest later together with what follows gives what folding the whole at once gives.
std::size_t FoldCaseInPlaceDecided(char* data, std::size_t size);

// ASCII letters only (for names that are ASCII by definition, like extensions).
inline char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
inline char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Equal after folding.
bool SameTextIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix);

// Byte index of the first occurrence of `needle` in `haystack` at or after `from`,
// compared without regard to case; std::string_view::npos if there is none. An empty
// needle is found at `from` (when from <= haystack.size()).
std::size_t FindIgnoreCase(std::string_view haystack, std::string_view needle,
                           std::size_t from = 0);

} // namespace fw
