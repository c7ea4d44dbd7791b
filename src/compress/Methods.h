#pragma once
// The table of coding methods: the number callers pass to CompressStream and the tag the
// header stores. Tags are compared exactly, letter case included.

#include <optional>
#include <string_view>

namespace fw::compress {

enum Method : int {
    kMethodNone = 0,   // "NON": bytes copied unchanged
    kMethodRle = 1,    // "RLE": run-length coding with an escape byte
    kMethodLzh = 2,    // "LZH": LZHUF, 4096-byte dictionary, adaptive Huffman coding
    kMethodCustom = 3, // "CUS": no coder in this program (stored plain, expands to nothing)
    kMethodLh5 = 4,    // "LH5": the LHA lh5 method, 8192-byte dictionary, static Huffman blocks
};
inline constexpr int kMethodCount = 5;

// The tag of a method number 0..4, or an empty view for any other number.
std::string_view MethodTag(int method);
// The method number of a three-letter tag, or nothing when the table does not hold it.
std::optional<int> MethodFromTag(std::string_view tag);

} // namespace fw::compress
