#include "content/StartPage.h"

#include "content/ContentUrl.h"
#include "core/CaseFold.h"
#include "core/PathOps.h"

namespace fw::content {

namespace {

// "/x", "\x", "c:/x" and "c:\x" are absolute; anything else is below the source folder.
bool IsAbsolute(std::string_view path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return true;
    return path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\') &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

std::string BelowSourceRoot(std::string_view relative, std::string_view sourceRoot) {
    return NormalisePath(StripTrailingSeparator(sourceRoot) + "/" + std::string(relative));
}

StartPage Make(std::string document, std::string_view suffix) {
    if (document.empty() || document.ends_with('/')) return {};
    StartPage page;
    page.navigation = EscapeUrlPath(document) + std::string(suffix);
    page.document = std::move(document);
    return page;
}

} // namespace

StartPage ResolveStartPage(std::string_view argument, std::string_view sourceRoot,
                           const StoredNameTest& isStoredName) {
    std::string text(argument);
    if (!text.empty() && text.front() == '\'') {
        text.erase(0, 1);
        if (!text.empty()) text.pop_back();
    }

    if (text.starts_with(kSchemePrefix)) {
        const std::size_t pathEnd = LinkPathLength(text);
        const std::string_view suffix = std::string_view(text).substr(pathEnd);
        std::string path = RequestPath(text.substr(0, pathEnd));
        if (!path.empty() && !IsAbsolute(path)) path = BelowSourceRoot(path, sourceRoot);
        return Make(FoldCase(path), suffix);
    }

    // A plain path: the whole text, when a stored file has that name; otherwise the text
    // before the query or fragment.
    const auto resolve = [&](std::string_view path) {
        return IsAbsolute(path) ? std::string(path) : BelowSourceRoot(path, sourceRoot);
    };
    if (isStoredName && LinkPathLength(text) < text.size()) {
        std::string whole = resolve(text);
        if (isStoredName(whole)) return Make(std::move(whole), {});
    }
    const std::size_t pathEnd = LinkPathLength(text);
    const std::string_view path = std::string_view(text).substr(0, pathEnd);
    if (Trim(path).empty()) return {};
    return Make(resolve(path), std::string_view(text).substr(pathEnd));
}

} // namespace fw::content
