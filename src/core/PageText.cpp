#include "core/PageText.h"

#include "core/CaseFold.h"
#include "core/Entities.h"
#include "core/Utf8.h"

#include <algorithm>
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

constexpr std::string_view kFrameset = "frameset";
constexpr std::string_view kRobots = "<META name=\"ROBOTS\"";
constexpr std::string_view kTitleOpen = "<title>";
constexpr std::string_view kTitleClose = "</title>";
constexpr std::string_view kKeywordsMeta = "<META NAME=\"Keywords\"";
// The bytes from the closing quote of the ROBOTS element that may hold NOINDEX.
constexpr std::size_t kRobotsWindow = 50;

bool OpensFrameset(char before) {
    // As FindText("<FrameSet", page, false, false): a "<" placeholder counts as "<".
    return before == '<' || before == kLtPlaceholder;
}

std::string PageValue(std::string_view value) {
    return std::string(CutToBytes(value, kPageValueLimit));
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
    for (std::size_t p = FindIgnoreCase(page, kFrameset); p != std::string_view::npos;
         p = FindIgnoreCase(page, kFrameset, p + 1)) {
        if (p > 0 && OpensFrameset(page[p - 1])) return true;
    }
    return false;
}

bool HasNoIndex(std::string_view page) {
    const std::size_t p = FindIgnoreCase(page, kRobots);
    if (p == std::string_view::npos) return false;
    const std::string_view window = page.substr(p + kRobots.size() - 1, kRobotsWindow);
    return FindIgnoreCase(window, "NOINDEX") != std::string_view::npos;
}

std::string ExtractTitle(std::string_view page) {
    const std::size_t a = FindIgnoreCase(page, kTitleOpen);
    if (a == std::string_view::npos) return {};
    const std::size_t b = FindIgnoreCase(page, kTitleClose);
    if (b == std::string_view::npos || b < a + kTitleOpen.size()) return {};
    return PageValue(page.substr(a + kTitleOpen.size(), b - a - kTitleOpen.size()));
}

std::string ExtractKeywords(std::string_view page) {
    const std::size_t m = FindIgnoreCase(page, kKeywordsMeta);
    if (m == std::string_view::npos) return {};
    const std::size_t from = m + kKeywordsMeta.size() + 1; // the second character after the name
    if (from >= page.size()) return {};
    const std::size_t quote = page.find('"', from);
    if (quote == std::string_view::npos) return {};
    const std::size_t gt = page.find('>', quote + 1);
    if (gt == std::string_view::npos || gt <= quote + 2) return {};
    return PageValue(page.substr(quote + 1, gt - 1 - (quote + 1)));
}

PageValues ReadPageValues(std::string_view page) {
    page = page.substr(0, page.find('\0'));
    return {ExtractTitle(page), ExtractKeywords(page), HasFrameset(page), HasNoIndex(page)};
}

namespace {

// Bytes of the text before a piece that are kept: every pattern looked for is shorter.
constexpr std::size_t kTail = 64;

} // namespace

std::uint64_t PageScan::Find(std::string_view pattern, std::uint64_t from) const {
    // An occurrence that begins in the tail ends in the piece: one that lay wholly before
    // the piece was looked for then.
    if (from < pieceStart_ && !tail_.empty()) {
        std::string joined = tail_;
        joined.append(piece_.substr(0, std::min(piece_.size(), pattern.size() - 1)));
        const std::size_t start = from > tailStart_ ? std::size_t(from - tailStart_) : 0;
        const std::size_t p = FindIgnoreCase(joined, pattern, start);
        if (p != std::string_view::npos && p < tail_.size()) return tailStart_ + p;
    }
    const std::size_t start = from > pieceStart_ ? std::size_t(from - pieceStart_) : 0;
    if (start > piece_.size()) return kNone;
    const std::size_t p = FindIgnoreCase(piece_, pattern, start);
    return p == std::string_view::npos ? kNone : pieceStart_ + p;
}

std::uint64_t PageScan::FindByte(char c, std::uint64_t from) const {
    const std::size_t start = from > pieceStart_ ? std::size_t(from - pieceStart_) : 0;
    if (start >= piece_.size()) return kNone;
    const std::size_t p = piece_.find(c, start);
    return p == std::string_view::npos ? kNone : pieceStart_ + p;
}

void PageScan::Collect(std::string& into, std::uint64_t from, std::uint64_t to,
                       std::size_t keep) const {
    const std::uint64_t end = pieceStart_ + piece_.size();
    from = std::max(from, pieceStart_);
    to = std::min(to, end);
    if (from >= to || into.size() >= keep) return;
    const std::size_t n = std::min<std::uint64_t>(to - from, keep - into.size());
    into.append(piece_.substr(std::size_t(from - pieceStart_), n));
}

void PageScan::Feed(std::string_view piece) {
    if (ended_) return;
    if (const std::size_t zero = piece.find('\0'); zero != std::string_view::npos) {
        piece = piece.substr(0, zero);
        ended_ = true;
    }
    piece_ = piece;
    const std::uint64_t end = pieceStart_ + piece.size();

    if (!frameset_) {
        // Occurrences that begin in the tail, then those in the piece; each needs the byte
        // before it.
        if (!tail_.empty()) {
            std::string joined = tail_;
            joined.append(piece.substr(0, std::min(piece.size(), kFrameset.size() - 1)));
            const std::size_t first =
                tail_.size() >= kFrameset.size() ? tail_.size() - (kFrameset.size() - 1) : 0;
            for (std::size_t p = FindIgnoreCase(joined, kFrameset, first);
                 p != std::string_view::npos && p < tail_.size() && !frameset_;
                 p = FindIgnoreCase(joined, kFrameset, p + 1))
                frameset_ = p > 0 && OpensFrameset(joined[p - 1]);
        }
        for (std::size_t p = FindIgnoreCase(piece, kFrameset);
             p != std::string_view::npos && !frameset_;
             p = FindIgnoreCase(piece, kFrameset, p + 1)) {
            if (p > 0)
                frameset_ = OpensFrameset(piece[p - 1]);
            else
                frameset_ = !tail_.empty() && OpensFrameset(tail_.back());
        }
    }

    if (robots_ == kNone) robots_ = Find(kRobots, 0);
    if (robots_ != kNone) {
        const std::uint64_t window = robots_ + kRobots.size() - 1;
        Collect(robotsWindow_, window, window + kRobotsWindow, kRobotsWindow);
    }

    if (titleClose_ == kNone) titleClose_ = Find(kTitleClose, 0);
    if (titleOpen_ == kNone) titleOpen_ = Find(kTitleOpen, 0);
    if (titleOpen_ != kNone && (titleClose_ == kNone || titleClose_ > titleOpen_))
        Collect(title_, titleOpen_ + kTitleOpen.size(), std::min(titleClose_, end),
                kPageValueLimit + 1);

    if (keywordsMeta_ == kNone) keywordsMeta_ = Find(kKeywordsMeta, 0);
    if (keywordsMeta_ != kNone && keywordsQuote_ == kNone)
        keywordsQuote_ = FindByte('"', keywordsMeta_ + kKeywordsMeta.size() + 1);
    if (keywordsQuote_ != kNone) {
        if (keywordsEnd_ == kNone) keywordsEnd_ = FindByte('>', keywordsQuote_ + 1);
        Collect(keywords_, keywordsQuote_ + 1, std::min(keywordsEnd_, end), kPageValueLimit + 2);
    }

    if (piece.size() >= kTail) {
        tail_.assign(piece.substr(piece.size() - kTail));
    } else {
        tail_.append(piece);
        if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
    }
    pieceStart_ = end;
    tailStart_ = end - tail_.size();
    piece_ = {};
}

PageValues PageScan::Values() const {
    PageValues values;
    values.HasFrameset = frameset_;
    values.NoIndex =
        robots_ != kNone && FindIgnoreCase(robotsWindow_, "NOINDEX") != std::string_view::npos;
    if (titleOpen_ != kNone && titleClose_ != kNone && titleClose_ > titleOpen_) {
        const std::uint64_t length = titleClose_ - titleOpen_ - kTitleOpen.size();
        values.Title = PageValue(std::string_view(title_).substr(
            0, std::size_t(std::min<std::uint64_t>(length, title_.size()))));
    }
    if (keywordsQuote_ != kNone && keywordsEnd_ != kNone && keywordsEnd_ > keywordsQuote_ + 2) {
        const std::uint64_t length = keywordsEnd_ - 1 - (keywordsQuote_ + 1);
        values.Keywords = PageValue(std::string_view(keywords_).substr(
            0, std::size_t(std::min<std::uint64_t>(length, keywords_.size()))));
    }
    return values;
}

namespace {

constexpr std::string_view kFontFrom = "src: url(file://";
constexpr std::string_view kFontTo = "src: url(fv32pp:";
// The bytes after a reference that tell a drive letter ("/C|/" or "/C:/").
constexpr std::size_t kDriveBytes = 4;

// Rewrites page[0, ...) into `out` and returns how far it got: every reference whose
// bytes and drive-letter bytes lie in the page is rewritten; unless `end`, the text from a
// reference whose drive-letter bytes may still come, or from the last bytes that may begin
// one, is left.
std::size_t RewriteFonts(std::string_view page, bool end, std::string& out) {
    std::size_t i = 0;
    for (std::size_t p = page.find(kFontFrom); p != std::string_view::npos;
         p = page.find(kFontFrom, i)) {
        if (!end && p + kFontFrom.size() + kDriveBytes > page.size()) break;
        out.append(page.substr(i, p - i));
        out.append(kFontTo);
        i = p + kFontFrom.size();
        // "/C|/" or "/C:/": a drive letter, written without the leading slash.
        const std::string_view rest = page.substr(i);
        if (rest.size() >= kDriveBytes && rest[0] == '/' && AsciiLower(rest[1]) >= 'a' &&
            AsciiLower(rest[1]) <= 'z' && (rest[2] == '|' || rest[2] == ':') &&
            (rest[3] == '/' || rest[3] == '\\')) {
            out += rest[1];
            out += ':';
            i += 3;
        }
    }
    const std::size_t undecided = kFontFrom.size() + kDriveBytes - 1;
    const std::size_t done =
        end ? page.size() : std::max(i, page.size() > undecided ? page.size() - undecided : 0);
    out.append(page.substr(i, done - i));
    return done;
}

} // namespace

std::string RewriteFontUrls(std::string_view page) {
    if (page.find(kFontFrom) == std::string_view::npos) return std::string(page);
    std::string out;
    RewriteFonts(page, true, out);
    return out;
}

void FontUrlRewriter::Feed(std::string_view piece, std::string& out) {
    held_.append(piece);
    Rewrite(false, out);
}

void FontUrlRewriter::Finish(std::string& out) {
    Rewrite(true, out);
}

void FontUrlRewriter::Rewrite(bool end, std::string& out) {
    held_.erase(0, RewriteFonts(held_, end, out));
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
