#pragma once
// The outline of the page being read: its headings (h1 to h4) in document order, as the
// contents page of the explorer bar lists them, and the heading the reader is at.
//
// Headings are the page's own text, and a page is untrusted: whatever the page script
// hands over is cleaned here before anything shows it. Each text is made one line
// (control characters and runs of white space become one space, trimmed), cut to
// kMaxHeadingBytes at a character boundary, with bytes that are not UTF-8 dropped; at most
// kMaxHeadings headings are kept, and a level outside 1..4 is no heading. The text is
// plain text: the shell shows it as such, never as markup.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::reader {

struct OutlineHeading {
    int level = 1;    // 1 to 4 (h1 to h4)
    std::string text; // one line of plain text, cleaned
    bool operator==(const OutlineHeading&) const = default;
};

class PageOutline {
public:
    static constexpr std::size_t kMaxHeadings = 1000;
    static constexpr std::size_t kMaxHeadingBytes = 200;

    // The headings of the document `document` (a number the page script gives each
    // document it reads) replace those held. False when nothing changed.
    bool Set(std::uint64_t document, const std::vector<OutlineHeading>& headings);
    void Clear();

    std::uint64_t Document() const { return document_; }
    const std::vector<OutlineHeading>& Headings() const { return headings_; }
    std::size_t size() const { return headings_.size(); }

    // How far heading i is indented: its level less the smallest level of the page, so a
    // page that starts at h2 is not indented by one step everywhere.
    int Depth(std::size_t i) const;
    // The heading that holds heading i (the nearest before it of a smaller level), or none.
    std::optional<std::size_t> Parent(std::size_t i) const;

    // The heading the reader is at; an index out of range is none.
    void SetCurrent(std::optional<std::size_t> index);
    std::optional<std::size_t> Current() const { return current_; }

private:
    std::uint64_t document_ = 0;
    std::vector<OutlineHeading> headings_;
    std::optional<std::size_t> current_;
    int topLevel_ = 1;
};

// A heading's text as the outline keeps it (see above).
std::string CleanHeadingText(std::string_view text);

} // namespace fw::reader
