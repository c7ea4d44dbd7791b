#pragma once
// Internal URLs. Every page of an eBook, and every page previewed in authoring mode, is
// addressed as the scheme prefix "fv32pp:" followed directly by an absolute path:
// fv32pp:/home/ann/site/index.htm. The browser engine resolves ordinary relative links
// itself; the rules it does not know are applied here:
// - a root-relative link ("/c.htm") resolves against the main page's folder;
// - a path ending in "/" names a folder and stands for the file of that folder that has
//   the main page's file name;
// - ">" (or its escape "%3e", which the engine writes "%3E") after the prefix starts a
//   program that lies beside the eBook.

#include "core/PathOps.h"

#include <optional>
#include <string>
#include <string_view>

namespace fw::content {

// The prefix of every internal URL, and the registered scheme name (without the colon).
inline constexpr std::string_view kSchemePrefix = fw::kContentScheme;
inline constexpr std::string_view kSchemeName = "fv32pp";

// "fv32pp:" + path: the URL a navigation to a path goes to.
std::string MakeContentUrl(std::string_view path);

// Percent escapes decoded; a "%" not followed by two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view s);

// `path` with the characters that would end or change a URL's path ("%", "?", "#")
// written as escapes, so that the URL names exactly that file.
std::string EscapeUrlPath(std::string_view path);

// The path a request URL names: the scheme prefix, any query ("?...") and fragment
// ("#...") removed, percent escapes decoded (UTF-8 names arrive escaped), then
// NormalisePath. The URL is expected as the engine encodes it. Empty when `url` is not
// an internal URL or names a path with a zero byte.
std::string RequestPath(std::string_view url);

// A program link: the prefix directly followed by a program-link marker (ProgramLinkMarker).
bool IsProgramLink(std::string_view url);

// A title for a page that has none of its own (a text file, a picture): the name of the
// file below the source folder `sourceRoot` ("library/os.html"), or its file name alone
// when it lies elsewhere or when there is no source folder (authoring); never the
// internal URL with the author's build path. Query and fragment are left out, escapes
// decoded, control characters shown as "_". A URL that is not internal is its own title.
std::string LocationTitle(std::string_view url, std::string_view sourceRoot);

struct ProgramLink {
    std::string program;    // absolute path of the program, inside the eBook's folder
    std::string parameters; // command-line parameters (may be empty)
    std::string folder;     // working folder: the program's folder, no final "/"
};
// Splits a program link into program, parameters and working folder. The link's query
// and fragment are dropped (a "?" or "#" of the command is written "%3F", "%23"). The
// program path is relative to `ebookFolder`; one that normalises to anything outside
// that folder, or that leads out of it through a symbolic link, is refused (nothing
// returned), as is a link that is not a program link, and a program an eBook may not
// start (RealPathBesideEBook: a hidden file, by its name or where a link leads; anything
// beside an eBook in a home folder or in "/"). The program is named by its real path.
std::optional<ProgramLink> ResolveProgramLink(std::string_view url, std::string_view ebookFolder);

} // namespace fw::content
