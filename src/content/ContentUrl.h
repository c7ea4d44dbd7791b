#pragma once
// Internal URLs. Every page of an eBook, and every page previewed in authoring mode, is
// addressed as the scheme prefix "fv32pp:" followed directly by an absolute path:
// fv32pp:/home/ann/site/index.htm. The browser engine resolves ordinary relative links
// itself; the rules it does not know are applied here:
// - a root-relative link ("/c.htm") resolves against the main page's folder;
// - a path ending in "/" names a folder and stands for the file of that folder that has
//   the main page's file name;
// - ">" (or its escape "%3e"/"%3E") after the prefix starts a program that lies beside
//   the eBook.

#include "core/PathOps.h"

#include <optional>
#include <string>
#include <string_view>

namespace fw::content {

// The prefix of every internal URL, and the registered scheme name (without the colon).
inline constexpr std::string_view kSchemePrefix = fw::kContentScheme;
inline constexpr std::string_view kSchemeName = "fv32pp";
// Every page of the scheme reports the same security host: one origin for the eBook.
inline constexpr std::string_view kSecurityHost = "folioweaver";

// "fv32pp:" + path: the URL a navigation to a path goes to.
std::string MakeContentUrl(std::string_view path);

// The folder of a path, up to and including its last "/" or "\"; empty without one.
std::string_view FolderOf(std::string_view path);
// The file name of a path: the text after its last "/" or "\".
std::string_view FileNameOf(std::string_view path);

// Resolves `relative` against the URL `base`, as the protocol's own link resolution did:
// - an empty relative URL gives an empty result;
// - a relative URL with a colon in its first 12 characters (and not starting with "#") is
//   absolute and kept; a "file:///" URL becomes its plain path;
// - "#anchor" applies to the whole base (without the base's own anchor);
// - "/x" resolves against the folder of `currentDocument` (the main page);
// - ">prog" and "%3eprog" give the prefix followed by the link;
// - a result ending in "/" gets the main page's file name.
// The result is normalised (NormalisePath); "\" is read as "/".
std::string CombineUrl(std::string_view base, std::string_view relative,
                       std::string_view currentDocument);

// The browser's URL queries. ParseUrl answers only the security URL and the security
// domain (the same for every page); every other action is left to the browser.
enum class ParseAction : int {
    Filler = 0,
    Canonicalize,
    Friendly,
    SecurityUrl,
    RootDocument,
    Document,
    Anchor,
    Encode,
    Decode,
    PathFromUrl,
    UrlFromPath,
    Mime,
    Server,
    Schema,
    Site,
    Domain,
    Location,
    SecurityDomain, // 17
};
// "PARSE_SECURITY_URL" ...; actions beyond 17 by number.
std::string ParseActionName(int action);
// The result for actions 3 and 17; nothing for the others (default behaviour).
std::optional<std::string> ParseUrl(std::string_view url, int action);

// The path a request URL names: the scheme prefix, any query ("?...") and fragment
// ("#...") removed, percent escapes decoded (UTF-8 names arrive escaped), then
// NormalisePath. The URL is expected as the engine encodes it. Empty when `url` is not
// an internal URL or names a path with a zero byte.
std::string RequestPath(std::string_view url);

// A program link: ">" or "%3e"/"%3E" directly after the prefix.
bool IsProgramLink(std::string_view url);

struct ProgramLink {
    std::string program;    // absolute path of the program, inside the eBook's folder
    std::string parameters; // command-line parameters (may be empty)
    std::string folder;     // working folder: the program's folder, no final "/"
};
// Splits a program link into program, parameters and working folder. The program path
// is relative to `ebookFolder`; one that normalises to anything outside that folder, or
// that leads out of it through a symbolic link, is refused (nothing returned), as is a
// link that is not a program link. The program is named by its real path.
std::optional<ProgramLink> ResolveProgramLink(std::string_view url, std::string_view ebookFolder);

} // namespace fw::content
