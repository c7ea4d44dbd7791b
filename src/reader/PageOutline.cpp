#include "reader/PageOutline.h"

#include "core/Utf8.h"

#include <algorithm>
#include <utility>

namespace fw::reader {

std::string CleanHeadingText(std::string_view text) {
    std::string clean;
    clean.reserve(std::min(text.size(), PageOutline::kMaxHeadingBytes + 4));
    bool space = false;
    std::size_t i = 0;
    while (i < text.size() && clean.size() < PageOutline::kMaxHeadingBytes + 4) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(text.substr(i), code);
        if (length == 0) { // not UTF-8: the byte is dropped
            ++i;
            continue;
        }
        // Control characters, line and paragraph separators and white space: one space.
        const bool blank = code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) ||
                           code == ' ' || code == 0xa0 || code == 0x2028 || code == 0x2029 ||
                           code == 0x3000 || (code >= 0x2000 && code <= 0x200b);
        if (blank) {
            space = !clean.empty();
        } else {
            if (space) clean += ' ';
            space = false;
            clean.append(text.substr(i, length));
        }
        i += length;
    }
    std::string cut(CutToBytes(clean, PageOutline::kMaxHeadingBytes));
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut;
}

bool PageOutline::Set(std::uint64_t document, const std::vector<OutlineHeading>& headings) {
    std::vector<OutlineHeading> kept;
    kept.reserve(std::min(headings.size(), kMaxHeadings));
    for (const OutlineHeading& heading : headings) {
        if (kept.size() == kMaxHeadings) break;
        if (heading.level < 1 || heading.level > 4) continue;
        kept.push_back({heading.level, CleanHeadingText(heading.text)});
    }
    if (document == document_ && kept == headings_) return false;
    if (document != document_ || kept.size() != headings_.size()) current_.reset();
    document_ = document;
    headings_ = std::move(kept);
    topLevel_ = 4;
    for (const OutlineHeading& heading : headings_)
        topLevel_ = std::min(topLevel_, heading.level);
    return true;
}

void PageOutline::Clear() {
    document_ = 0;
    headings_.clear();
    current_.reset();
}

int PageOutline::Depth(std::size_t i) const {
    return i < headings_.size() ? headings_[i].level - topLevel_ : 0;
}

std::optional<std::size_t> PageOutline::Parent(std::size_t i) const {
    if (i >= headings_.size()) return std::nullopt;
    for (std::size_t j = i; j-- > 0;)
        if (headings_[j].level < headings_[i].level) return j;
    return std::nullopt;
}

void PageOutline::SetCurrent(std::optional<std::size_t> index) {
    if (index && *index >= headings_.size()) index.reset();
    current_ = index;
}

} // namespace fw::reader
