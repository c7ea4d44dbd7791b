#include "content/ErrorPage.h"

#include "core/CaseFold.h"
#include "core/PathOps.h"

namespace fw::content {

std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

std::string RootFolder(std::string_view sourceRoot) {
    return StripTrailingSeparator(NormalisePath(sourceRoot)) + "/";
}

} // namespace

bool LiesBelow(std::string_view path, std::string_view sourceRoot) {
    if (sourceRoot.empty()) return false;
    const std::string root = RootFolder(sourceRoot);
    return path.size() > root.size() && StartsWithIgnoreCase(path, root);
}

std::string ShownName(std::string_view path, std::string_view sourceRoot) {
    if (sourceRoot.empty()) return std::string(path);
    if (LiesBelow(path, sourceRoot)) return std::string(path.substr(RootFolder(sourceRoot).size()));
    return std::string(FileNamePart(path));
}

std::string ErrorPageTitle(std::string_view shownName) {
    return "Cannot show " + std::string(shownName);
}

std::string ErrorPageHtml(std::string_view shownName, std::string_view fault) {
    const std::string title = EscapeHtml(ErrorPageTitle(shownName));
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title>\n<meta name=\"color-scheme\" content=\"light dark\">\n"
           "<style>body{font-family:sans-serif;margin:2em;color:#222}"
           "h1{font-size:1.3em}p.file{font-family:monospace}"
           "@media (prefers-color-scheme: dark){html{background:#1b1b1d}body{color:#dcdcdc}}"
           "</style></head>\n<body><h1>" +
           title + "</h1>\n<p class=\"file\">" + EscapeHtml(shownName) + "</p>\n<p>" +
           EscapeHtml(fault) + "</p>\n</body></html>\n";
}

} // namespace fw::content
