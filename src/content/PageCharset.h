#pragma once
// The character set a page declares for itself, and text of the program (UTF-8, the
// system's code page) put into that character set. Form answers are kept in UTF-8; a
// template page in another character set (a GBK page) gets them in its own.

#include <string>
#include <string_view>

namespace fw::content {

// The name after the first "charset =" in the page's first 1024 bytes (a META element's
// charset or content attribute), in lower case, without quotes; empty when there is none.
std::string DeclaredCharset(std::string_view page);

// True for the names under which a page's bytes are UTF-8 already (or plain ASCII).
bool IsUtf8Compatible(std::string_view charset);

// `utf8` in `charset`. A character the set cannot hold becomes "&#N;" (its decimal code
// point), as a browser posts it; a byte that is not UTF-8 passes as it is. An unknown
// character set leaves the text unchanged.
std::string Utf8ToCharset(std::string_view utf8, const std::string& charset);

// `text` of a page in `charset`, in UTF-8 (as the engine reads the page's links). A byte
// that is no character of the set passes as it is; an unknown character set leaves the
// text unchanged.
std::string CharsetToUtf8(std::string_view text, const std::string& charset);

} // namespace fw::content
