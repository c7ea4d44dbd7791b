#pragma once
// The rules of HTTP that the server applies to a request's headers, as plain functions:
// entity tags (If-None-Match, If-Range), dates (Last-Modified, If-Modified-Since), byte
// ranges (Range) and content codings (Accept-Encoding). No state, no I/O.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace fw::serve {

// A strong entity tag, quotes included: "\"" + opaque + "\"".
std::string QuoteEntityTag(std::string_view opaque);

// Whether an If-None-Match value names `etag` (a quoted tag as QuoteEntityTag makes it).
// "*" matches any tag; tags are compared weakly (a "W/" prefix on either side is ignored),
// as the header asks. An empty or malformed list matches nothing.
bool NoneMatchHits(std::string_view ifNoneMatch, std::string_view etag);

// An IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string HttpDate(std::time_t when);
// The time of an HTTP date in any of the three forms HTTP allows (IMF-fixdate, RFC 850,
// asctime); nothing for anything else.
std::optional<std::time_t> ParseHttpDate(std::string_view text);

// A byte range asked for by a Range header, resolved against a body of `size` bytes.
struct ByteRange {
    enum class Kind {
        Whole,         // no usable Range header: send the whole body (200)
        Part,          // send bytes [first, last] (206)
        Unsatisfiable, // the range lies outside the body (416)
    };
    Kind kind = Kind::Whole;
    std::uint64_t first = 0;
    std::uint64_t last = 0; // inclusive

    std::uint64_t Length() const { return last - first + 1; }
};

// One range of bytes ("bytes=0-99", "bytes=100-", "bytes=-500"). A header that is not of
// that form, names another unit, or asks for several ranges gives Whole: a server may
// always answer with the whole body. A single range that starts at or past the end gives
// Unsatisfiable (and so does any range of an empty body).
ByteRange ParseRange(std::string_view header, std::uint64_t size);

// The Content-Range value of a part ("bytes 0-99/1234") or of an unsatisfiable range
// ("bytes */1234").
std::string ContentRange(const ByteRange& range, std::uint64_t size);

// Whether an Accept-Encoding value accepts gzip: "gzip" or "x-gzip" (or "*") listed without
// "q=0". Nothing listed: no.
bool AcceptsGzip(std::string_view acceptEncoding);

// Whether a body of this MIME type gains from gzip: text, scripts, style sheets, JSON,
// XML, SVG, fonts that are not compressed already. Pictures, sound, video, archives and
// PDF do not.
bool WorthCompressing(std::string_view mimeType);

} // namespace fw::serve
