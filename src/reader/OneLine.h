#pragma once
// A text from a page or the catalog as one plain line the window shows: white space, line
// and paragraph separators and control characters become single spaces, the ends are
// trimmed, bytes that are not UTF-8 are dropped, and at most `limit` bytes are kept (cut at
// a character's end).

#include <cstddef>
#include <string>
#include <string_view>

namespace fw::reader {

std::string OneLine(std::string_view text, std::size_t limit);

} // namespace fw::reader
