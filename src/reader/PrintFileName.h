#pragma once
// The name the print dialog suggests for a PDF file: the page's title, made safe for a
// file name, followed by ".pdf". Nothing of the title is taken for an extension (a title
// "Prompts (8.1)" gives "Prompts (8.1).pdf").

#include <string>
#include <string_view>

namespace fw::reader {

// The title with control characters, bytes that are not UTF-8 and the characters that
// file systems or shells take apart ("/", "\", ":", "*", "?", "\"", "<", ">", "|")
// replaced by "_", runs of white space made one space, spaces and dots trimmed from both
// ends, cut (whole characters) so that the name with ".pdf" stays within 255 bytes, then
// ".pdf". A title with nothing left gives `fallback` (itself made safe so) or "page".
std::string PdfFileName(std::string_view title, std::string_view fallback = {});

} // namespace fw::reader
