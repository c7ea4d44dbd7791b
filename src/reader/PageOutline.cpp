/*
 * Cleans the headings the page script reports and keeps them with their document number, the
 * smallest level among them and the reader's current heading. Set filters, cleans and replaces the
 * list only when the result differs. Depth and Parent then read the kept list by index, and
 * SetCurrent bounds an index against it.
 */
#include "reader/PageOutline.h"

#include "reader/OneLine.h"

#include <algorithm>
#include <utility>

namespace fw::reader {

std::string CleanHeadingText(std::string_view text) {
    return OneLine(text, PageOutline::kMaxHeadingBytes);
}

bool PageOutline::Set(std::uint64_t document, const std::vector<OutlineHeading>& headings) {
    std::vector<OutlineHeading> kept;
    kept.reserve(std::min(headings.size(), kMaxHeadings));
    for (const OutlineHeading& heading : headings) {
        // The cap counts kept headings, so headings skipped for their level take no slot.
        if (kept.size() == kMaxHeadings) break;
        if (heading.level < 1 || heading.level > 4) continue;
        kept.push_back({heading.level, CleanHeadingText(heading.text)});
    }
    // The cleaned list is compared, so resending the same headings returns false and leaves the
    // current heading as it was.
    if (document == document_ && kept == headings_) return false;
    // Within the same document and count, the current index still points into a list of that
    // length, so it is kept.
    if (document != document_ || kept.size() != headings_.size()) current_.reset();
    document_ = document;
    headings_ = std::move(kept);
    // Starting at 4 finds the smallest level: for levels 2,3,2 topLevel_ becomes 2 and Depth gives
    // 0,1,0.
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
    // For levels 1,2,3,2, Parent(3) skips the 3 and the 2 and returns index 0.
    for (std::size_t j = i; j-- > 0;)
        if (headings_[j].level < headings_[i].level) return j;
    return std::nullopt;
}

void PageOutline::SetCurrent(std::optional<std::size_t> index) {
    if (index && *index >= headings_.size()) index.reset();
    current_ = index;
}

} // namespace fw::reader
