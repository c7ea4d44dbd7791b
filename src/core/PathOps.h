#pragma once
// Links and paths: turning a link into a catalog name, classifying links and file names.
//
// "\" and "/" are both path separators; normalised paths use "/". Positions and cuts count
// bytes of UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// The private content scheme; an internal URL is this prefix followed by an absolute path.
inline constexpr std::string_view kContentScheme = "fv32pp:";

// s without carriage returns, line feeds and tabs.
std::string StripControlChars(std::string_view s);

// A link or path in the form used for catalog names: control characters removed, the
// escapes "%20" " ", "%22" '"', "%2F" "/", "|" ":", "%5F" "_" decoded (exact case, in that
// order), every "\" made "/", then "dir/../" and "./" folder steps resolved. The case of
// the input is kept; callers fold it where they need a catalog name. A link's query
// ("?...") and fragment ("#...") are no part of its path: folder steps are resolved in
// the path alone, so no "../" in a query or fragment can reach the path.
std::string NormalisePath(std::string_view s);

// The length of the path of a link: the text before its first "?" (the query) or "#" (the
// fragment). A stored name never includes either: a file whose name holds one is linked
// with the escape ("%3F", "%23").
std::size_t LinkPathLength(std::string_view link);

// The link's path alone: without its query and fragment.
std::string StripQueryAndFragment(std::string_view link);

// True if s begins with "fv32pp:" (exact case) or with "javascript" in any case.
bool IsContentOrScriptUrl(std::string_view s);

// s without its first seven characters (the length of the content scheme), whatever they
// are; empty if s is shorter.
std::string StripScheme(std::string_view s);

// The part of s before the first "#"; all of s if there is none.
std::string StripFragment(std::string_view s);

// If s begins with a double quote: s without its first and last characters; otherwise s.
std::string Unquote(std::string_view s);

// s without leading and trailing spaces and control characters.
std::string Trim(std::string_view s);

struct CommandParts {
    std::string path;
    std::string parameters;
};

// The first space outside double quotes ends the path (unquoted); the trimmed rest is the
// parameters. Without such a space the whole of s, unquoted, is the path.
CommandParts SplitCommand(std::string_view s);

// s without one final path separator ("/" or "\").
std::string StripTrailingSeparator(std::string_view s);

// True for "javascript:" and "vbscript:" links and links whose path (query and fragment
// aside) ends in ".dll" or ".cgi", compared without regard to case.
bool IsScriptOrServerLink(std::string_view s);

// The extension of a file name: from the last "." after the last "/", "\" or ":", dot
// included; empty when there is none.
std::string_view FileExtension(std::string_view name);

// The length of the program-link marker at the start of `s`: 1 for ">", 3 for its escape
// "%3e" (the engine writes it "%3E"; both count), 0 when `s` starts with neither. A link
// whose path starts with a marker names a program beside the eBook.
std::size_t ProgramLinkMarker(std::string_view s);

// The file name part: the text after the last "/" or "\".
std::string_view FileNamePart(std::string_view path);

// The folder part: the text before the last "/" or "\" (empty when there is none).
std::string_view FolderPart(std::string_view path);

// True if the extension, cut to four characters, is ".htm" in any case (.htm, .html ...).
bool IsPage(std::string_view name);

// False for the types that gain nothing from compression (.jpg, .gif, .avi, .wav, .mpg,
// .mpeg, .tif, .tiff, .rm, .ram, .ra, .pdf in any case); true for every other file.
bool ShouldCompress(std::string_view name);

} // namespace fw
