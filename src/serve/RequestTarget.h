#pragma once
// The request target of an HTTP request ("/BOOK/library/os.html?x=1"), read strictly.
// The path is split into its segments and each is decoded once. Nothing that could name
// something other than a stored file gets through: a target that does not start with "/",
// a "." or ".." segment, an empty segment inside the path, a backslash, a control byte
// (NUL included) written plainly or as an escape, an escape that decodes to a separator
// ("/" "\") or a dot, a broken escape, or a segment that is not UTF-8 makes the whole
// target bad (400). The query is split into its fields (name=value, "+" a space).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw::serve {

struct RequestTarget {
    std::vector<std::string> segments; // decoded; "/" gives none
    bool folder = false;               // the path ends with "/" (and is not "/" alone)
    std::vector<std::pair<std::string, std::string>> query; // decoded fields, in order

    // The value of the first query field of that name.
    std::optional<std::string> Field(std::string_view name) const;
    // The segments from `from` on, joined with "/" (and a final "/" for a folder).
    std::string PathFrom(size_t from) const;
};

struct TargetParse {
    std::optional<RequestTarget> target;
    std::string error; // why the target is bad (for the 400 page); empty when it is good
};

TargetParse ParseRequestTarget(std::string_view raw);

// A path segment written for a link: every byte but the unreserved ones and a few safe
// marks escaped, so that the server reads it back as this segment.
std::string EscapeSegment(std::string_view segment);
// A path of segments ("a/b c.html") written for a link, each segment escaped.
std::string EscapePath(std::string_view path);
// A query value escaped for a link ("+" for a space).
std::string EscapeQueryValue(std::string_view value);

} // namespace fw::serve
