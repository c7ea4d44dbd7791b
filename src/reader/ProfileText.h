#pragma once
// The text of a translation file. Files are UTF-8 (a byte order mark is dropped); a file
// that is not well-formed UTF-8 was written in the Chinese Windows code page and is read
// as GB18030 (which contains GBK); a file that starts with a UTF-16 byte order mark (as
// Windows' Notepad saves "Unicode") is read as UTF-16. Whatever cannot be read in the
// chosen encoding becomes U+FFFD: a damaged file still gives all it can.

#include <cstdint>
#include <span>
#include <string>

namespace fw::reader {

struct ProfileText {
    std::string text;     // UTF-8
    std::string encoding; // "UTF-8", "GB18030", "UTF-16LE" or "UTF-16BE"
};

ProfileText DecodeProfileText(std::span<const std::uint8_t> bytes);

} // namespace fw::reader
