#include "serve/MimeTypes.h"

#include "core/PathOps.h"

#include <cstdlib>
#include <fstream>
#include <utility>

namespace fw::serve {

namespace {

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// What a browser needs to be told exactly.
constexpr std::pair<std::string_view, std::string_view> kWebTypes[] = {
    {".htm", "text/html"},
    {".html", "text/html"},
    {".xhtml", "application/xhtml+xml"},
    {".css", "text/css"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".xml", "application/xml"},
    {".txt", "text/plain"},
    {".csv", "text/csv"},
    {".png", "image/png"},
    {".gif", "image/gif"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".avif", "image/avif"},
    {".bmp", "image/bmp"},
    {".ico", "image/vnd.microsoft.icon"},
    {".svg", "image/svg+xml"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".eot", "application/vnd.ms-fontobject"},
    {".mp3", "audio/mpeg"},
    {".ogg", "audio/ogg"},
    {".oga", "audio/ogg"},
    {".wav", "audio/wav"},
    {".m4a", "audio/mp4"},
    {".mp4", "video/mp4"},
    {".m4v", "video/mp4"},
    {".webm", "video/webm"},
    {".ogv", "video/ogg"},
    {".avi", "video/x-msvideo"},
    {".mpg", "video/mpeg"},
    {".mpeg", "video/mpeg"},
    {".pdf", "application/pdf"},
    {".zip", "application/zip"},
    {".wasm", "application/wasm"},
    {".vtt", "text/vtt"},
};

// Reads "weight:type:*.ext[:flags]" lines; an extension keeps the first type given
// (the file lists the highest weights first).
void ReadGlobs(const std::string& path, std::unordered_map<std::string, std::string>& types) {
    std::ifstream in(path);
    std::string line;
    std::unordered_map<std::string, std::string> found;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t a = line.find(':');
        if (a == std::string::npos) continue;
        const size_t b = line.find(':', a + 1);
        if (b == std::string::npos) continue;
        const std::string type = line.substr(a + 1, b - a - 1);
        std::string pattern = line.substr(b + 1);
        if (const size_t flags = pattern.find(':'); flags != std::string::npos)
            pattern.resize(flags);
        if (!pattern.starts_with("*.") || pattern.size() < 3) continue;
        if (pattern.find_first_of("*?[", 1) != std::string::npos) continue;
        if (type.find('/') == std::string::npos) continue;
        found.emplace(LowerAscii(pattern.substr(1)), type);
    }
    for (auto& [ext, type] : found)
        types.emplace(ext, std::move(type));
}

} // namespace

MimeTypes::MimeTypes(const std::vector<std::string>& globFiles) {
    for (const auto& [ext, type] : kWebTypes)
        byExtension_.emplace(std::string(ext), std::string(type));
    for (const std::string& file : globFiles)
        ReadGlobs(file, byExtension_);
}

MimeTypes MimeTypes::FromSystem() {
    std::vector<std::string> files;
    std::string home;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        home = dataHome;
    else if (const char* user = std::getenv("HOME"); user && *user)
        home = std::string(user) + "/.local/share";
    if (!home.empty()) files.push_back(home + "/mime/globs2");
    std::string dirs = "/usr/local/share:/usr/share";
    if (const char* dataDirs = std::getenv("XDG_DATA_DIRS"); dataDirs && *dataDirs) dirs = dataDirs;
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t colon = dirs.find(':', start);
        const std::string dir = dirs.substr(start, colon - start);
        if (!dir.empty()) files.push_back(dir + "/mime/globs2");
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return MimeTypes(files);
}

const std::string& MimeTypes::TypeOf(std::string_view fileName) const {
    const std::string_view ext = FileExtension(FileNamePart(fileName));
    if (ext.size() < 2) return fallback_;
    const auto it = byExtension_.find(LowerAscii(ext));
    return it == byExtension_.end() ? fallback_ : it->second;
}

} // namespace fw::serve
