#include "core/PageText.h"

#include "core/CaseFold.h"
#include "core/Entities.h"

#include <cstring>

namespace fw {

namespace {

// Removes tags (when asked) and turns the entity placeholders into brackets, in place.
void PrepareText(std::string& t, bool skipTags) {
    char* const begin = t.data();
    const char* r = begin;
    const char* const end = begin + t.size();
    char* w = begin;
    while (r < end) {
        const char c = *r;
        if (skipTags && c == '<') {
            const void* gt = std::memchr(r, '>', static_cast<std::size_t>(end - r));
            r = gt ? static_cast<const char*>(gt) + 1 : end;
            continue;
        }
        *w++ = c == kLtPlaceholder ? '<' : c == kGtPlaceholder ? '>' : c;
        ++r;
    }
    t.resize(static_cast<std::size_t>(w - begin));
}

std::size_t ToPosition(std::size_t index) {
    return index == std::string_view::npos ? 0 : index + 1;
}

} // namespace

std::size_t FindText(std::string_view pattern, std::string_view text, bool caseSensitive,
                     bool skipTags) {
    if (pattern.empty() || text.empty()) return 0;
    std::string t(text);
    if (!caseSensitive) FoldCaseInPlace(t);
    PrepareText(t, skipTags);
    if (caseSensitive) return ToPosition(std::string_view(t).find(pattern));
    return ToPosition(std::string_view(t).find(FoldCase(pattern)));
}

bool HasFrameset(std::string_view page) {
    // As FindText("<FrameSet", page, false, false): a "<" placeholder counts as "<".
    for (std::size_t p = FindIgnoreCase(page, "frameset"); p != std::string_view::npos;
         p = FindIgnoreCase(page, "frameset", p + 1)) {
        if (p > 0 && (page[p - 1] == '<' || page[p - 1] == kLtPlaceholder)) return true;
    }
    return false;
}

bool HasNoIndex(std::string_view page) {
    static constexpr std::string_view kRobots = "<META name=\"ROBOTS\"";
    const std::size_t p = FindIgnoreCase(page, kRobots);
    if (p == std::string_view::npos) return false;
    const std::string_view window = page.substr(p + kRobots.size() - 1, 50);
    return FindIgnoreCase(window, "NOINDEX") != std::string_view::npos;
}

std::string ExtractTitle(std::string_view page) {
    static constexpr std::string_view kOpen = "<title>";
    const std::size_t a = FindIgnoreCase(page, kOpen);
    if (a == std::string_view::npos) return {};
    const std::size_t b = FindIgnoreCase(page, "</title>");
    if (b == std::string_view::npos || b < a + kOpen.size()) return {};
    return std::string(page.substr(a + kOpen.size(), b - a - kOpen.size()));
}

std::string ExtractKeywords(std::string_view page) {
    static constexpr std::string_view kMeta = "<META NAME=\"Keywords\"";
    const std::size_t m = FindIgnoreCase(page, kMeta);
    if (m == std::string_view::npos) return {};
    const std::size_t from = m + kMeta.size() + 1; // the second character after the name
    if (from >= page.size()) return {};
    const std::size_t quote = page.find('"', from);
    if (quote == std::string_view::npos) return {};
    const std::size_t gt = page.find('>', quote + 1);
    if (gt == std::string_view::npos || gt <= quote + 2) return {};
    return std::string(page.substr(quote + 1, gt - 1 - (quote + 1)));
}

std::string RewriteFontUrls(std::string_view page) {
    static constexpr std::string_view kFrom = "src: url(file://";
    static constexpr std::string_view kTo = "src: url(fv32pp:";
    std::string out;
    std::size_t i = 0;
    for (std::size_t p = page.find(kFrom); p != std::string_view::npos; p = page.find(kFrom, i)) {
        out.append(page.substr(i, p - i));
        out.append(kTo);
        i = p + kFrom.size();
        // "/C|/" or "/C:/": a drive letter, written without the leading slash.
        const std::string_view rest = page.substr(i);
        if (rest.size() >= 4 && rest[0] == '/' && AsciiLower(rest[1]) >= 'a' &&
            AsciiLower(rest[1]) <= 'z' && (rest[2] == '|' || rest[2] == ':') &&
            (rest[3] == '/' || rest[3] == '\\')) {
            out += rest[1];
            out += ':';
            i += 3;
        }
    }
    if (i == 0) return std::string(page);
    out.append(page.substr(i));
    return out;
}

std::string StreamToString(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    const std::size_t n =
        zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes.data())
             : bytes.size();
    return std::string(reinterpret_cast<const char*>(bytes.data()), n);
}

std::vector<std::uint8_t> StringToStream(std::string_view s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

} // namespace fw
