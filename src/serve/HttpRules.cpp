#include "serve/HttpRules.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace fw::serve {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The items of a comma-separated header list, spaces trimmed, empty items left out.
std::vector<std::string_view> ListItems(std::string_view list) {
    std::vector<std::string_view> items;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = TrimSpaces(list.substr(0, comma));
        if (!item.empty()) items.push_back(item);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return items;
}

std::string_view WithoutWeakPrefix(std::string_view tag) {
    if (tag.starts_with("W/")) tag.remove_prefix(2);
    return tag;
}

// A decimal number of at most 19 digits (no sign); nothing for anything else.
std::optional<std::uint64_t> Decimal(std::string_view s) {
    if (s.empty() || s.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<int> MonthIndex(std::string_view name) {
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (name == kMonths[i]) return int(i);
    return std::nullopt;
}

std::optional<int> Number(std::string_view s, size_t minDigits, size_t maxDigits) {
    if (s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "08:49:37"
bool ParseClock(std::string_view s, std::tm& tm) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
    const auto h = Number(s.substr(0, 2), 2, 2), m = Number(s.substr(3, 2), 2, 2),
               sec = Number(s.substr(6, 2), 2, 2);
    if (!h || !m || !sec || *h > 23 || *m > 59 || *sec > 60) return false;
    tm.tm_hour = *h;
    tm.tm_min = *m;
    tm.tm_sec = *sec;
    return true;
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

} // namespace

std::string QuoteEntityTag(std::string_view opaque) {
    std::string tag = "\"";
    tag += opaque;
    tag += '"';
    return tag;
}

bool NoneMatchHits(std::string_view ifNoneMatch, std::string_view etag) {
    const std::string_view mine = WithoutWeakPrefix(etag);
    for (std::string_view item : ListItems(ifNoneMatch)) {
        if (item == "*") return true;
        if (WithoutWeakPrefix(item) == mine) return true;
    }
    return false;
}

std::string HttpDate(std::time_t when) {
    std::tm tm{};
    ::gmtime_r(&when, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday],
                  tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
    return text;
}

std::optional<std::time_t> ParseHttpDate(std::string_view text) {
    const std::vector<std::string_view> w = Words(TrimSpaces(text));
    std::tm tm{};
    std::optional<int> day, month, year;
    if (w.size() == 6 && w[0].size() == 4 && w[0].back() == ',' && w[5] == "GMT") {
        // IMF-fixdate: Sun, 06 Nov 1994 08:49:37 GMT
        day = Number(w[1], 2, 2);
        month = MonthIndex(w[2]);
        year = Number(w[3], 4, 4);
        if (!ParseClock(w[4], tm)) return std::nullopt;
    } else if (w.size() == 4 && w[0].ends_with(',') && w[3] == "GMT") {
        // RFC 850: Sunday, 06-Nov-94 08:49:37 GMT
        const std::string_view d = w[1];
        if (d.size() != 9 || d[2] != '-' || d[6] != '-') return std::nullopt;
        day = Number(d.substr(0, 2), 2, 2);
        month = MonthIndex(d.substr(3, 3));
        if (const auto yy = Number(d.substr(7, 2), 2, 2)) year = *yy < 70 ? 2000 + *yy : 1900 + *yy;
        if (!ParseClock(w[2], tm)) return std::nullopt;
    } else if (w.size() == 5 && w[0].size() == 3) {
        // asctime: Sun Nov  6 08:49:37 1994
        month = MonthIndex(w[1]);
        day = Number(w[2], 1, 2);
        year = Number(w[4], 4, 4);
        if (!ParseClock(w[3], tm)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!day || !month || !year || *day < 1 || *day > 31) return std::nullopt;
    tm.tm_mday = *day;
    tm.tm_mon = *month;
    tm.tm_year = *year - 1900;
    const std::time_t t = ::timegm(&tm);
    if (t == std::time_t(-1)) return std::nullopt;
    return t;
}

ByteRange ParseRange(std::string_view header, std::uint64_t size) {
    ByteRange whole;
    header = TrimSpaces(header);
    const size_t eq = header.find('=');
    if (eq == std::string_view::npos ||
        !EqualsIgnoreCase(TrimSpaces(header.substr(0, eq)), "bytes"))
        return whole;
    const std::vector<std::string_view> items = ListItems(header.substr(eq + 1));
    if (items.size() != 1) return whole;
    const std::string_view spec = items[0];
    const size_t dash = spec.find('-');
    if (dash == std::string_view::npos) return whole;
    const std::string_view from = TrimSpaces(spec.substr(0, dash));
    const std::string_view to = TrimSpaces(spec.substr(dash + 1));
    ByteRange range;
    range.kind = ByteRange::Kind::Part;
    if (from.empty()) {
        // The last n bytes.
        const auto n = Decimal(to);
        if (!n) return whole;
        if (*n == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable, 0, 0};
        range.first = *n >= size ? 0 : size - *n;
        range.last = size - 1;
        return range;
    }
    const auto first = Decimal(from);
    if (!first) return whole;
    std::optional<std::uint64_t> last;
    if (!to.empty()) {
        last = Decimal(to);
        if (!last || *last < *first) return whole;
    }
    if (*first >= size) return {ByteRange::Kind::Unsatisfiable, 0, 0};
    range.first = *first;
    range.last = last && *last < size - 1 ? *last : size - 1;
    return range;
}

std::string ContentRange(const ByteRange& range, std::uint64_t size) {
    if (range.kind != ByteRange::Kind::Part) return "bytes */" + std::to_string(size);
    return "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
           std::to_string(size);
}

bool AcceptsGzip(std::string_view acceptEncoding) {
    bool any = false, gzip = false, gzipListed = false;
    for (std::string_view item : ListItems(acceptEncoding)) {
        const size_t semi = item.find(';');
        const std::string_view coding = TrimSpaces(item.substr(0, semi));
        bool refused = false;
        if (semi != std::string_view::npos) {
            std::string_view params = item.substr(semi + 1);
            while (!params.empty()) {
                const size_t next = params.find(';');
                std::string_view p = TrimSpaces(params.substr(0, next));
                if (p.size() >= 2 && (p[0] == 'q' || p[0] == 'Q') && p[1] == '=') {
                    std::string_view q = TrimSpaces(p.substr(2));
                    // q=0, q=0.0, q=0.00, q=0.000
                    refused = !q.empty() && q[0] == '0' &&
                              q.find_first_not_of("0.") == std::string_view::npos;
                }
                if (next == std::string_view::npos) break;
                params.remove_prefix(next + 1);
            }
        }
        if (EqualsIgnoreCase(coding, "gzip") || EqualsIgnoreCase(coding, "x-gzip")) {
            gzipListed = true;
            gzip = gzip || !refused;
        } else if (coding == "*") {
            any = !refused;
        }
    }
    return gzipListed ? gzip : any;
}

bool WorthCompressing(std::string_view mimeType) {
    const std::string_view type = TrimSpaces(mimeType.substr(0, mimeType.find(';')));
    if (type.starts_with("text/")) return true;
    static constexpr std::array<std::string_view, 10> kCompressible = {
        "application/javascript",       "application/json",     "application/xml",
        "application/xhtml+xml",        "image/svg+xml",        "application/x-javascript",
        "application/rss+xml",          "application/atom+xml", "font/ttf",
        "application/vnd.ms-fontobject"};
    for (std::string_view t : kCompressible)
        if (type == t) return true;
    return type.ends_with("+xml") || type.ends_with("+json");
}

} // namespace fw::serve
