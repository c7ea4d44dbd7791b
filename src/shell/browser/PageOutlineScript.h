#pragma once
// The outline of the page being read, read by the program's own script: the headings (h1
// to h4) of the document the reader is in and the heading the reader is at, and the
// scroll to a heading.
//
// The program asks; the page never tells. Each script runs in the window's own isolated
// world of the main frame (QWebEngineScript::ApplicationWorld: the page's scripts neither
// see it nor change the functions it calls), when the contents pane wants it, and returns
// its answer to C++ directly. So no page script can post an outline, or post one often:
// what reaches C++ is one bounded answer per question (at most kMaxHeadings headings of at
// most kMaxHeadingChars characters each), checked again for its types and sizes
// (ParseOutlineAnswer) and cleaned by reader::PageOutline before it is shown as plain text.
//
// The document read is the one that has the focus: the top document, or the frame the
// focus is in (followed down through the frames of a frameset), when that frame's document
// is the eBook's own (its URL has the content scheme; another origin cannot be read). In a
// frameset where no frame has had the focus yet, the frame read last, else the first
// frame that has headings (of the first 256 frames, at most seven levels down). Headings
// that are not shown (display: none) are left out. The heading the reader is at is the last
// one at the top of the document's view or above it (a heading scrolled to lies at the
// top), the first one before that, and at the end of a page scrolled down the last one in
// view.
//
// The engine (Qt 6.4) has no API of a page's frames, so documents are told apart by the
// script: each gets a number the first time it is read, kept in the isolated world.

#include "reader/PageOutline.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace fw::shell {

inline constexpr int kOutlineMaxHeadings = 1000;
inline constexpr int kOutlineMaxHeadingChars = 400;

// The question: the outline of the document read, its headings only when they differ from
// `knownSignature` of document `knownDocument`.
QString OutlineReadScript(std::uint64_t knownDocument, std::uint64_t knownSignature);

// Scrolls document `document` (when it is still shown) to its heading `index`; answers
// true when it did.
QString OutlineScrollScript(std::uint64_t document, int index);

struct OutlineAnswer {
    std::uint64_t document = 0;  // the document read (0: none)
    std::uint64_t signature = 0; // of its headings
    // The headings, when they changed (otherwise the ones known are still right).
    std::optional<std::vector<reader::OutlineHeading>> headings;
    std::optional<std::size_t> current; // the heading the reader is at
};

// The answer of OutlineReadScript, checked; nothing when it is not one.
std::optional<OutlineAnswer> ParseOutlineAnswer(const QVariant& answer);

} // namespace fw::shell
