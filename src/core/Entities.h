#pragma once
// HTML character references in page text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// Stand-ins that DecodeEntities writes for "&lt;" and "&gt;", so that decoded brackets are
// not taken for tags; FindText turns them back into "<" and ">" after removing tags.
inline constexpr char kLtPlaceholder = '\x01';
inline constexpr char kGtPlaceholder = '\x02';

// Code of a named entity (case-sensitive): the Latin-1 code of the HTML character entity
// set, 1 for "lt", 2 for "gt"; -1 for a name not in the table.
int EntityCode(std::string_view name);

// Number of names in the entity table (97).
int EntityCount();

// s with "&name;" and "&#number;" replaced by their characters (UTF-8). The name is what
// lies between "&" and a ";" at most seven characters on; a decimal reference that is no
// number gives a space; an unknown name or a missing ";" leaves the "&" as it stands.
std::string DecodeEntities(std::string_view s);

// Page text as a reader is shown it (a title in a hit, in `list`): entities decoded, and
// the stand-ins of "&lt;" and "&gt;" shown as the brackets they stand for.
std::string DisplayText(std::string_view s);

// The most characters after an "&" that DecodeEntities looks at for the closing ";".
inline constexpr std::size_t kEntityReach = 7;

// One reference as DecodeEntities reads it: the character it stands for and the index just
// past its ";".
struct EntityReference {
    char32_t code = 0;
    std::size_t end = 0;
};

// The reference that begins with the "&" at s[amp], or nothing when DecodeEntities would
// leave that "&" as it stands (then decoding goes on at amp + 1). For scanners that decode
// while they walk a page instead of decoding a copy of it first.
std::optional<EntityReference> ReadEntityReference(std::string_view s, std::size_t amp);

// The UTF-8 form of one code point (U+FFFD for a surrogate or a value beyond U+10FFFF).
std::string EncodeUtf8(char32_t c);

} // namespace fw
