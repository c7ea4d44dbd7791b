/*
 * Finds the addresses that pages, style sheets and scripts refer to, each with its line number and
 * the kind of reference (RefSource). ScanPageLinks runs a PageScanner over the markup: each tag's
 * attributes are read, and those that name a file are recorded with their character references
 * decoded. Style attributes and the text of style elements go to ScanStyleLinks, which takes url()
 * and @import targets. Event attributes, javascript: links and script text go to ScanScriptLinks,
 * which takes only whole string literals ending in a known web extension. Each nested scan starts
 * counting at the line where its text begins, and a META refresh yields its target.
 */
#include "authoring/LinkScan.h"

#include "core/CaseFold.h"
#include "core/Entities.h"
#include "core/PathOps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>

namespace fw::authoring {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes of 0x80 and above count as identifier bytes, so a non-ASCII word directly before "url("
// still keeps it from being read as a url() call.
bool IsIdentifierChar(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// Character references decoded as the engine reads an attribute's value.
std::string DecodeReferences(std::string_view s) {
    // Fast path: a value with no '&' is returned as written.
    if (s.find('&') == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // (s[i + 2] | 0x20) == 'x' accepts both "&#x" and "&#X". At least one byte must follow the
        // x. When no hex digit follows, the text falls through to ReadEntityReference below.
        if (s[i] == '&' && i + 3 < s.size() && s[i + 1] == '#' && (s[i + 2] | 0x20) == 'x') {
            // A hexadecimal reference ("&#x2F;"), which the engine reads too.
            std::size_t j = i + 3;
            char32_t code = 0;
            // At most eight hex digits are read, which keeps the code within 32 bits. The ';' is
            // optional: "&#x41" and "&#x41;" both give 'A'.
            while (j < s.size() && j < i + 11 && std::isxdigit(static_cast<unsigned char>(s[j])))
                code = code * 16 + char32_t(std::stoi(std::string(1, s[j++]), nullptr, 16));
            if (j > i + 3) {
                out += EncodeUtf8(code);
                i = j < s.size() && s[j] == ';' ? j + 1 : j;
                continue;
            }
        }
        if (s[i] == '&') {
            // When ReadEntityReference finds no reference, the '&' is kept as a literal byte by
            // the last step of the loop.
            if (std::optional<EntityReference> ref = ReadEntityReference(s, i)) {
                // "&lt;" and "&gt;" are the brackets themselves here.
                if (ref->code == char32_t(kLtPlaceholder))
                    out += '<';
                else if (ref->code == char32_t(kGtPlaceholder))
                    out += '>';
                else
                    out += EncodeUtf8(ref->code);
                i = ref->end;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// The line of a position, for positions met mostly in increasing order.
class LineCounter {
public:
    // Counts newlines only from the last position asked for, so increasing positions cost one pass
    // over the text in total. A position before the last one restarts the count from the start.
    // Example: with firstLine 10, At(0) gives 10, and a position after two '\n' then gives 12.
    // Positions past the end are clamped to the text's size.
    LineCounter(std::string_view text, std::uint32_t firstLine)
        : text_(text), first_(firstLine), line_(firstLine) {}
    std::uint32_t At(std::size_t pos) {
        pos = std::min(pos, text_.size());
        if (pos < at_) {
            at_ = 0;
            line_ = first_;
        }
        line_ += std::uint32_t(std::count(text_.begin() + std::ptrdiff_t(at_),
                                          text_.begin() + std::ptrdiff_t(pos), '\n'));
        at_ = pos;
        return line_;
    }

private:
    std::string_view text_;
    std::uint32_t first_;
    std::uint32_t line_;
    std::size_t at_ = 0;
};

void Append(std::vector<FoundLink>& to, std::vector<FoundLink>&& more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// ---- Scripts -------------------------------------------------------------------------

constexpr std::array<std::string_view, 22> kWebExtensions = {
    "htm", "html", "css", "js",  "gif", "jpg", "jpeg", "png", "svg", "webp", "ico",
    "bmp", "pdf",  "xml", "txt", "mp3", "mp4", "wav",  "avi", "swf", "ogg",  "webm",
};

// Letters, digits, the listed punctuation and any byte of 0x80 or above. A space or a quote
// anywhere in a literal makes LooksLikePath refuse it. The '\0' test is needed because strchr
// finds the terminator as a match.
bool IsPathChar(char c) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
    if (IsAsciiLetter(c) || (c >= '0' && c <= '9')) return true;
    return std::strchr("-._~/:?#%&=+@!", c) != nullptr && c != '\0';
}

// A whole string literal that names a file by its extension.
bool LooksLikePath(std::string_view v) {
    // Example: "images/cover.PNG" gives the name "cover.PNG" and the extension "png", which is
    // listed, so it is accepted. ".htaccess" is refused (the dot is the first byte of the name),
    // and so is "v1.2" (extension "2"). Only the part LinkPathLength measures is examined.
    if (v.size() < 3 || v.size() > 512) return false;
    if (!std::all_of(v.begin(), v.end(), IsPathChar)) return false;
    const std::string_view path = v.substr(0, LinkPathLength(v));
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string extension = LowerAscii(name.substr(dot + 1));
    return std::find(kWebExtensions.begin(), kWebExtensions.end(), extension) !=
           kWebExtensions.end();
}

// A "/" after one of these starts a regular expression, not a division.
bool RegexMayFollow(char previous) {
    // A previous of 0 means the start of the text. "a = /x\/y/" starts a regular expression after
    // '=', while "a / b" is a division after 'a'. ')' is not in the list, so "(x) / 2" is read as
    // a division.
    return previous == 0 || std::strchr("(,=:[!&|?{};+-*%<>~^", previous) != nullptr;
}

} // namespace

// Skips comments and regular-expression literals so that their slashes and quotes are not read as
// strings. Each string literal is then tested as a whole. `previous` tracks the last meaningful
// character, which decides both whether a '/' opens a regular expression and whether a string is
// part of a concatenation.
std::vector<FoundLink> ScanScriptLinks(std::string_view s, std::uint32_t firstLine) {
    std::vector<FoundLink> found;
    LineCounter lines(s, firstLine);
    char previous = 0; // the last character that was no space or comment
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        // A line comment is skipped up to its newline, which the loop then passes over as space.
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            const std::size_t end = s.find('\n', i);
            i = end == std::string_view::npos ? n : end;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
            continue;
        }
        // A regular expression is skipped up to its closing '/' outside a character class,
        // honouring backslash escapes, and it ends at a newline. Setting previous to '/' makes a
        // '/' that follows read as a division.
        if (c == '/' && RegexMayFollow(previous)) {
            bool inClass = false;
            for (++i; i < n && s[i] != '\n'; ++i) {
                if (s[i] == '\\') {
                    ++i;
                } else if (s[i] == '[') {
                    inClass = true;
                } else if (s[i] == ']') {
                    inClass = false;
                } else if (s[i] == '/' && !inClass) {
                    ++i;
                    break;
                }
            }
            previous = '/';
            continue;
        }
        if (c == '"' || c == '\'' || c == '`') {
            const std::size_t start = i + 1;
            bool escaped = false;
            std::size_t j = start;
            // Double and single quoted strings end at a newline; template literals may span lines.
            // A backslash marks the string as escaped and skips the next byte.
            for (; j < n && s[j] != c; ++j) {
                if (s[j] == '\\') {
                    escaped = true;
                    ++j;
                } else if (s[j] == '\n' && c != '`') {
                    break;
                }
            }
            // j can pass n when the text ends in a backslash inside a string, hence the std::min.
            const std::string_view value = s.substr(start, std::min(j, n) - start);
            std::size_t after = std::min(j + 1, n);
            std::size_t next = after;
            while (next < n && IsSpace(s[next]))
                ++next;
            // A literal beside a '+' is part of a concatenation and is not reported. For example,
            // neither piece of "'img/' + name + '.gif'" names a whole file. Template literals and
            // literals holding an escape are not reported either.
            const bool joined = previous == '+' || (next < n && s[next] == '+');
            if (c != '`' && !escaped && !joined && LooksLikePath(value))
                found.push_back({lines.At(start), RefSource::Script, std::string(value)});
            // previous becomes the quote, so a '/' right after a string is read as a division.
            previous = c;
            i = after;
            continue;
        }
        if (!IsSpace(c)) previous = c;
        ++i;
    }
    return found;
}

// ---- Style sheets --------------------------------------------------------------------

std::vector<FoundLink> ScanStyleLinks(std::string_view css, std::uint32_t firstLine) {
    std::vector<FoundLink> found;
    LineCounter lines(css, firstLine);
    const std::size_t n = css.size();
    // Returns the offset after the closing quote, or after the newline that ends an unterminated
    // string, or the end of the text. A backslash skips the next byte.
    auto skipString = [&](std::size_t i) {
        const char quote = css[i];
        for (++i; i < n && css[i] != quote && css[i] != '\n'; ++i)
            if (css[i] == '\\') ++i;
        return std::min(i + 1, n);
    };
    auto add = [&](std::size_t at, std::string_view target) {
        target = TrimSpaces(target);
        if (!target.empty()) found.push_back({lines.At(at), RefSource::Style, std::string(target)});
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = css[i];
        if (c == '/' && i + 1 < n && css[i + 1] == '*') {
            const std::size_t end = css.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == '"' || c == '\'') {
            i = skipString(i);
        } else if ((c == 'u' || c == 'U') && StartsWithIgnoreCase(css.substr(i), "url(") &&
                   (i == 0 || !IsIdentifierChar(css[i - 1]))) {
            std::size_t j = i + 4;
            while (j < n && IsSpace(css[j]))
                ++j;
            if (j < n && (css[j] == '"' || css[j] == '\'')) {
                const std::size_t end = skipString(j);
                // For url("a.png"), j is at the opening quote and skipString returns the offset
                // after the closing one, so end - j - 2 is 5, the length of "a.png". Scanning
                // resumes after the ')'.
                add(j + 1, css.substr(j + 1, end - j - 2));
                const std::size_t close = css.find(')', end);
                i = close == std::string_view::npos ? n : close + 1;
            } else {
                // An unquoted address runs up to ')' and is trimmed by `add`, so "url( a.png )"
                // gives "a.png".
                const std::size_t close = css.find(')', j);
                const std::size_t end = close == std::string_view::npos ? n : close;
                add(j, css.substr(j, end - j));
                i = std::min(end + 1, n);
            }
        } else if (c == '@' && StartsWithIgnoreCase(css.substr(i), "@import")) {
            // Seven is the length of "@import". A quoted target is recorded here; otherwise
            // scanning resumes at the next byte, so the url() branch reads a "url(" form.
            std::size_t j = i + 7;
            while (j < n && IsSpace(css[j]))
                ++j;
            if (j < n && (css[j] == '"' || css[j] == '\'')) {
                const std::size_t end = skipString(j);
                add(j + 1, css.substr(j + 1, end - j - 2));
                i = end;
            } else {
                i = j; // url(...) follows: read above
            }
        } else {
            ++i;
        }
    }
    return found;
}

// ---- Pages ---------------------------------------------------------------------------

namespace {

// A tag or attribute name in lower case, held in place: every name the scanner looks for
// is short; a longer one keeps its first letters (enough to tell an event attribute).
class ShortName {
public:
    // Keeps at most the first 16 letters, lower-cased. `whole_` records whether the name fitted.
    void Set(std::string_view name) {
        size_ = std::min(name.size(), sizeof lower_);
        for (std::size_t i = 0; i < size_; ++i)
            lower_[i] = AsciiLower(name[i]);
        whole_ = size_ == name.size();
    }
    // The name, or a name no search matches when it was cut.
    std::string_view View() const { return whole_ ? std::string_view(lower_, size_) : "\x01"; }
    bool StartsWith(std::string_view prefix) const {
        return std::string_view(lower_, size_).starts_with(prefix);
    }
    // A cut name reports 17, more than any whole name, so the event test in Attributes still sees
    // a long "on..." name as longer than two letters.
    std::size_t Size() const { return whole_ ? size_ : sizeof lower_ + 1; }

private:
    char lower_[16] = {};
    std::size_t size_ = 0;
    bool whole_ = true;
};

// `value` is a view into the page, so the page must outlive every Attribute. `at` is used only for
// line numbers and stays 0 for an attribute without '='.
struct Attribute {
    ShortName name;
    std::string_view value; // as written
    std::size_t at = 0;     // offset of the value in the page
};

// The first attribute of a name wins; later duplicates are ignored.
const Attribute* Find(const std::vector<Attribute>& attributes, std::string_view name) {
    for (const Attribute& a : attributes)
        if (a.name.View() == name) return &a;
    return nullptr;
}

// The link types the engine fetches with the page (a style sheet, an icon ...).
bool IsFetchedLink(std::string_view rel) {
    // rel is a space-separated list, and a single listed token is enough. Example: rel="Shortcut
    // Icon" gives "shortcut" and "icon", and "icon" makes the link fetched.
    static constexpr std::array<std::string_view, 9> kFetched = {
        "stylesheet",    "icon",     "preload",          "prefetch",
        "modulepreload", "manifest", "apple-touch-icon", "apple-touch-icon-precomposed",
        "mask-icon"};
    const std::string lower = LowerAscii(rel);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(" \t\n\r\f");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find_first_of(" \t\n\r\f"), rest.size());
        if (std::find(kFetched.begin(), kFetched.end(), rest.substr(0, end)) != kFetched.end())
            return true;
        rest.remove_prefix(end);
    }
    return false;
}

// The script types whose text is a script (not a template or data).
bool IsScriptType(const std::vector<Attribute>& attributes) {
    // A script with no type attribute, or an empty type, is a script. A type such as
    // "text/template" is not, so its text is not scanned.
    const Attribute* type = Find(attributes, "type");
    if (!type) return true;
    const std::string t = LowerAscii(TrimSpaces(type->value));
    return t.empty() || t == "module" || t.find("javascript") != std::string::npos ||
           t.find("ecmascript") != std::string::npos || t == "text/jscript";
}

// The source of an attribute of a tag that names a file, if it is one.
std::optional<RefSource> SourceOf(std::string_view tag, std::string_view name,
                                  const std::vector<Attribute>& attributes) {
    if (name == "href") {
        if (tag == "a" || tag == "area") return RefSource::Link;
        if (tag == "base") return RefSource::Base;
        if (tag == "link") {
            const Attribute* rel = Find(attributes, "rel");
            // A link whose rel names nothing fetched, such as "canonical", or a link without rel,
            // is Metadata.
            return rel && IsFetchedLink(rel->value) ? RefSource::Fetched : RefSource::Metadata;
        }
        return std::nullopt;
    }
    if (name == "src") {
        if (tag == "frame" || tag == "iframe") return RefSource::Frame;
        if (tag == "embed") return RefSource::Object;
        if (tag == "img" || tag == "script" || tag == "input" || tag == "audio" || tag == "video" ||
            tag == "source" || tag == "track" || tag == "bgsound")
            return RefSource::Fetched;
        return std::nullopt;
    }
    if (name == "lowsrc" && tag == "img") return RefSource::Fetched;
    if (name == "poster" && tag == "video") return RefSource::Fetched;
    if (name == "data" && tag == "object") return RefSource::Object;
    if (name == "action" && tag == "form") return RefSource::FormAction;
    if (name == "formaction" && (tag == "button" || tag == "input")) return RefSource::FormAction;
    if (name == "background" &&
        (tag == "body" || tag == "table" || tag == "td" || tag == "th" || tag == "tr"))
        return RefSource::Fetched;
    return std::nullopt;
}

// The elements whose text is no markup (script and style are read by their own scanners).
bool IsRawTextElement(std::string_view tag) {
    // Switching on the first letter means most tags are compared against at most two names.
    switch (tag.empty() ? '\0' : tag[0]) {
    case 's':
        return tag == "script" || tag == "style";
    case 't':
        return tag == "title" || tag == "textarea";
    case 'x':
        return tag == "xmp";
    case 'n':
        return tag == "noframes" || tag == "noembed";
    case 'i':
        return tag == "iframe";
    case 'p':
        return tag == "plaintext";
    default:
        return false;
    }
}

// Whether an attribute of this name may name a file (SourceOf and srcset), told by its
// first letter: most attributes (class, id, title ...) are passed over at once.
bool MayNameFile(std::string_view name) {
    switch (name.empty() ? '\0' : name[0]) {
    case 'h': // href
    case 's': // src, srcset
    case 'l': // lowsrc
    case 'p': // poster
    case 'd': // data
    case 'a': // action
    case 'f': // formaction
    case 'b': // background
        return true;
    default:
        return false;
    }
}

// The address of a META refresh's content ("5; URL=next.htm"); empty when there is none.
std::string_view RefreshTarget(std::string_view content, std::size_t& offset) {
    // Example: "5; URL='next.htm'" skips "5", ";" and the space, then "URL" and "=", then the
    // opening quote. This gives "next.htm" with offset 8. Without a "url=" part, the text after
    // the delay is taken as the address.
    std::size_t i = 0;
    while (i < content.size() &&
           (IsSpace(content[i]) || std::isdigit((unsigned char)content[i]) || content[i] == '.'))
        ++i;
    if (i < content.size() && (content[i] == ';' || content[i] == ',')) ++i;
    while (i < content.size() && IsSpace(content[i]))
        ++i;
    if (StartsWithIgnoreCase(content.substr(i), "url")) {
        std::size_t j = i + 3;
        while (j < content.size() && IsSpace(content[j]))
            ++j;
        if (j < content.size() && content[j] == '=') {
            i = j + 1;
            while (i < content.size() && IsSpace(content[i]))
                ++i;
        }
    }
    std::string_view target = content.substr(i);
    if (!target.empty() && (target.front() == '"' || target.front() == '\'')) {
        const char quote = target.front();
        target.remove_prefix(1);
        ++i;
        target = target.substr(0, target.find(quote));
    }
    offset = i;
    return TrimSpaces(target);
}

class PageScanner {
public:
    explicit PageScanner(std::string_view page) : page_(page), lines_(page, 1) {}

    std::vector<FoundLink> Run() {
        const std::size_t n = page_.size();
        std::size_t i = 0;
        while (i < n) {
            // memchr jumps straight to the next '<'; text between tags is never examined.
            const void* lt = std::memchr(page_.data() + i, '<', n - i);
            if (!lt) break;
            i = std::size_t(static_cast<const char*>(lt) - page_.data());
            if (i + 1 >= n) break;
            const char next = page_[i + 1];
            if (next == '/') {
                i += 2; // an end tag names nothing
            } else if (next == '!' && i + 3 < n && page_[i + 2] == '-' && page_[i + 3] == '-') {
                const std::size_t end = page_.find("-->", i + 4);
                i = end == std::string_view::npos ? n : end + 3;
            } else if (next == '!' || next == '?') {
                const std::size_t end = page_.find('>', i + 2);
                i = end == std::string_view::npos ? n : end + 1;
            } else if (IsAsciiLetter(next)) {
                i = Tag(i + 1);
            } else {
                // A '<' followed by anything else, as in "a < b", is plain text.
                ++i;
            }
        }
        return std::move(found_);
    }

private:
    // Reads the tag whose name starts at `i`; returns the offset after it (and after the
    // text of an element whose text is no markup).
    std::size_t Tag(std::size_t i) {
        const std::size_t n = page_.size();
        const std::size_t nameStart = i;
        // The tag name ends at a space, '>' or '/', so "<br/>" gives "br".
        while (i < n && !IsSpace(page_[i]) && page_[i] != '>' && page_[i] != '/')
            ++i;
        ShortName tagName;
        tagName.Set(page_.substr(nameStart, i - nameStart));
        const std::string_view tag = tagName.View();
        attributes_.clear();
        while (i < n) {
            // Slashes between attributes are skipped, which covers a self-closing "/>".
            while (i < n && (IsSpace(page_[i]) || page_[i] == '/'))
                ++i;
            if (i >= n || page_[i] == '>') break;
            const std::size_t attrStart = i;
            while (i < n && !IsSpace(page_[i]) && page_[i] != '>' && page_[i] != '=' &&
                   (page_[i] != '/' || i == attrStart))
                ++i;
            Attribute attribute;
            attribute.name.Set(page_.substr(attrStart, i - attrStart));
            std::size_t j = i;
            while (j < n && IsSpace(page_[j]))
                ++j;
            if (j < n && page_[j] == '=') {
                ++j;
                while (j < n && IsSpace(page_[j]))
                    ++j;
                // A quoted value runs to the matching quote, so it may hold '>' and newlines. An
                // unquoted value stops at a space or '>'.
                if (j < n && (page_[j] == '"' || page_[j] == '\'')) {
                    const char quote = page_[j];
                    const std::size_t end = page_.find(quote, j + 1);
                    const std::size_t stop = end == std::string_view::npos ? n : end;
                    attribute.at = j + 1;
                    attribute.value = page_.substr(j + 1, stop - j - 1);
                    i = std::min(stop + 1, n);
                } else {
                    const std::size_t start = j;
                    while (j < n && !IsSpace(page_[j]) && page_[j] != '>')
                        ++j;
                    attribute.at = start;
                    attribute.value = page_.substr(start, j - start);
                    i = j;
                }
            }
            attributes_.push_back(attribute);
        }
        // Attributes and RawText both read attributes_ (RawText checks src and type), so both must
        // run before the next tag clears the list.
        const std::size_t afterTag = std::min(i + 1, n);
        Attributes(tag);
        return RawText(tag, afterTag);
    }

    // The order matters. A style attribute goes to the style scanner and an "on..." attribute to
    // the script scanner. Other names are filtered by first letter; srcset counts only on img and
    // source, and the rest go through SourceOf.
    void Attributes(std::string_view tag) {
        for (const Attribute& a : attributes_) {
            const std::string_view name = a.name.View();
            if (name == "style") {
                Append(found_, ScanStyleLinks(DecodeReferences(a.value), lines_.At(a.at)));
            } else if (a.name.Size() > 2 && a.name.StartsWith("on")) {
                Append(found_, ScanScriptLinks(DecodeReferences(a.value), lines_.At(a.at)));
            } else if (!MayNameFile(name)) {
                continue;
            } else if (name == "srcset" && (tag == "img" || tag == "source")) {
                Srcset(a);
            } else if (std::optional<RefSource> source = SourceOf(tag, name, attributes_)) {
                Add(*source, a.at, DecodeReferences(a.value));
            }
        }
        if (tag == "meta") {
            const Attribute* equiv = Find(attributes_, "http-equiv");
            const Attribute* content = Find(attributes_, "content");
            // Only a META with http-equiv "refresh" (any case, trimmed) and a content attribute
            // yields a Refresh reference, at the line of the content value.
            if (equiv && content && LowerAscii(TrimSpaces(equiv->value)) == "refresh") {
                const std::string text = DecodeReferences(content->value);
                std::size_t offset = 0;
                const std::string_view target = RefreshTarget(text, offset);
                if (!target.empty())
                    found_.push_back(
                        {lines_.At(content->at), RefSource::Refresh, std::string(target)});
            }
        }
    }

    void Add(RefSource source, std::size_t at, const std::string& value) {
        const std::string_view target = TrimSpaces(value);
        if (target.empty()) return;
        // A javascript: address in a link or frame is scanned as script from after its 11-byte
        // scheme. Example: href="javascript:open('b.htm')" reports "b.htm" as a Script reference
        // at the attribute's line.
        if ((source == RefSource::Link || source == RefSource::Frame) &&
            StartsWithIgnoreCase(target, "javascript:")) {
            Append(found_, ScanScriptLinks(target.substr(11), lines_.At(at)));
            return;
        }
        found_.push_back({lines_.At(at), source, std::string(target)});
    }

    // Each candidate of a srcset: an address, then its width or density.
    void Srcset(const Attribute& a) {
        // Example: "a.jpg 1x, b.jpg 2x" gives "a.jpg", then skips " 1x" up to the comma, then
        // gives "b.jpg". In "a.jpg, b.jpg" the token "a.jpg," ends in a comma, so no descriptor is
        // skipped. A comma inside parentheses does not end a descriptor. Every candidate gets the
        // attribute's line.
        const std::string text = DecodeReferences(a.value);
        const std::uint32_t line = lines_.At(a.at);
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (IsSpace(text[i]) || text[i] == ','))
                ++i;
            const std::size_t start = i;
            while (i < text.size() && !IsSpace(text[i]))
                ++i;
            std::string_view url = std::string_view(text).substr(start, i - start);
            const bool ended = !url.empty() && url.back() == ',';
            while (!url.empty() && url.back() == ',')
                url.remove_suffix(1);
            if (!url.empty()) found_.push_back({line, RefSource::Fetched, std::string(url)});
            if (!ended) {
                int depth = 0;
                while (i < text.size() && (text[i] != ',' || depth > 0)) {
                    depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
                    ++i;
                }
            }
        }
    }

    // The text of script, style and the elements whose text is no markup.
    std::size_t RawText(std::string_view tag, std::size_t from) {
        // Raw text is never read as markup: "<title>a<b></title>" finds no tag b. plaintext runs
        // to the end of the page. The other elements end at the first "</" plus the tag name, in
        // any case. A script with a src attribute, or with a type that is not script, is not
        // scanned. Scanning resumes after the '>' of the end tag.
        if (!IsRawTextElement(tag)) return from;
        const std::size_t n = page_.size();
        if (tag == "plaintext") return n;
        const std::size_t end = FindIgnoreCase(page_, "</" + std::string(tag), from);
        const std::size_t stop = end == std::string_view::npos ? n : end;
        const std::string_view text = page_.substr(from, stop - from);
        if (tag == "script" && !Find(attributes_, "src") && IsScriptType(attributes_))
            Append(found_, ScanScriptLinks(text, lines_.At(from)));
        else if (tag == "style")
            Append(found_, ScanStyleLinks(text, lines_.At(from)));
        if (end == std::string_view::npos) return n;
        const std::size_t close = page_.find('>', end);
        return close == std::string_view::npos ? n : close + 1;
    }

    std::string_view page_;
    LineCounter lines_;
    std::vector<Attribute> attributes_;
    std::vector<FoundLink> found_;
};

} // namespace

std::vector<FoundLink> ScanPageLinks(std::string_view page) {
    return PageScanner(page).Run();
}

// True only when FileExtension gives exactly ".css" in any case: "a.CSS" matches, while "a.cssx"
// does not.
bool IsStyleSheet(std::string_view name) {
    const std::string_view extension = FileExtension(name);
    return extension.size() == 4 && StartsWithIgnoreCase(extension, ".css");
}

} // namespace fw::authoring
