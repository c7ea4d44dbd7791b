/*
 * Converts locations between the URL the browser reports, the form a favorite stores and a way to
 * reopen it, and picks a page's display name. StoredLocation drops the internal scheme prefix.
 * ReopenLocation strips that prefix again if present, treats a location without a URL scheme as an
 * eBook path, and accepts only http: and https: as outside pages. PageName prefers the trimmed
 * title.
 */
#include "reader/Locations.h"

#include "content/ContentUrl.h"
#include "core/CaseFold.h"
#include "core/PathOps.h"

namespace fw::reader {

namespace {

// A URL scheme of two letters or more ("c:" is a drive of a Windows path).
bool HasScheme(std::string_view s) {
    // A colon at index 0 or 1 is no scheme, so "c:/book/a.htm" counts as a path and reopens as a
    // Page.
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = s[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // The first character must be a letter; digits, '+', '-' and '.' count only after it, so
        // "1x:" is no scheme.
        if (!letter && !(i > 0 && other)) return false;
    }
    return true;
}

} // namespace

std::string StoredLocation(std::string_view url) {
    if (url.starts_with(content::kSchemePrefix)) return StripScheme(url);
    return std::string(url);
}

Reopen ReopenLocation(std::string_view location) {
    if (location.starts_with(content::kSchemePrefix))
        location.remove_prefix(content::kSchemePrefix.size());
    if (location.empty()) return {};
    // "/home/ann/book/a.htm?x=1" has no colon, so it reopens as an eBook page.
    if (!HasScheme(location)) return {Reopen::Kind::Page, std::string(location)};
    if (StartsWithIgnoreCase(location, "http:") || StartsWithIgnoreCase(location, "https:"))
        return {Reopen::Kind::Web, std::string(location)};
    // Any other scheme, such as "ftp:", gives Kind::None.
    return {};
}

std::string PageName(std::string_view title, std::string_view url, std::string_view sourceRoot) {
    const std::string trimmed = Trim(title);
    // A title that starts with the internal prefix is not used as the name and falls back to the
    // file's name.
    if (!trimmed.empty() && !trimmed.starts_with(content::kSchemePrefix)) return trimmed;
    return content::LocationTitle(url, sourceRoot);
}

} // namespace fw::reader
