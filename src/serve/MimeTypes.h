#pragma once
// The Content-Type of a stored file, from its extension. The command line runs without
// Qt, so the types come from a table of the web's own types (what browsers need to run a
// page whose responses say nosniff: pages, style sheets, scripts, pictures, fonts, media)
// and, for every other extension, from the desktop's shared MIME database (the simple
// "*.ext" patterns of globs2 in the XDG data folders, the highest weight first).
// Files of no known type are "application/octet-stream".

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fw::serve {

class MimeTypes {
public:
    // The table alone, and the globs2 files of these folders ("/usr/share/mime/globs2"
    // ...), earlier ones first. Folders without the file are passed over.
    explicit MimeTypes(const std::vector<std::string>& globFiles);
    // The globs2 files of the XDG data folders (XDG_DATA_HOME, XDG_DATA_DIRS).
    static MimeTypes FromSystem();

    // The type of a file name ("library/os.html" gives "text/html").
    const std::string& TypeOf(std::string_view fileName) const;

private:
    std::unordered_map<std::string, std::string> byExtension_; // ".html" (lower case)
    std::string fallback_ = "application/octet-stream";
};

} // namespace fw::serve
