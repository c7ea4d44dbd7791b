/*
 * Builds the one-line excerpt shown for a search hit. VisibleText keeps the text between tags,
 * drops script and style bodies, then decodes references and collapses white space. HitLine looks
 * for the phrase in that text, first ignoring ASCII case and then in case-folded text. It cuts a
 * window of about `reach` bytes on each side, at word and UTF-8 character boundaries, and marks
 * each cut with an ellipsis. PageHitLine converts a page from its declared charset to UTF-8 before
 * calling HitLine.
 */
#include "search/HitLine.h"

#include "content/PageCharset.h"
#include "core/CaseFold.h"
#include "core/Entities.h"
#include "core/Utf8.h"

#include <algorithm>

namespace fw::search {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `word` must already be lowercase, since only the bytes of `s` are folded; a word running past
// the end of `s` never matches.
bool StartsWithIgnoreCaseAt(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (LowerAscii(s[at + i]) != word[i]) return false;
    return true;
}

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

size_t FindIgnoringAsciiCase(std::string_view text, std::string_view phrase) {
    if (phrase.empty() || phrase.size() > text.size()) return std::string_view::npos;
    const auto it = std::search(text.begin(), text.end(), phrase.begin(), phrase.end(),
                                [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    return it == text.end() ? std::string_view::npos : size_t(it - text.begin());
}

// Moves `at` back to the start of the UTF-8 character it lies in.
size_t CharacterStart(std::string_view s, size_t at) {
    // Continuation bytes have the form 10xxxxxx. A position equal to the size is left as it is, so
    // a cut at the very end stays there.
    while (at > 0 && at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

std::string Collapse(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Starting as if after white space drops leading white space; a trailing space can still be
    // left and is removed below.
    bool white = true; // no space at the start
    for (char c : s) {
        if (IsWhite(c)) {
            if (!white) out += ' ';
            white = true;
        } else {
            out += c;
            white = false;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

std::string VisibleText(std::string_view page) {
    std::string text;
    text.reserve(page.size() / 2);
    size_t i = 0;
    while (i < page.size()) {
        const size_t lt = page.find('<', i);
        text.append(page.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i));
        if (lt == std::string_view::npos) break;
        // Script and style elements hold no text a reader sees.
        std::string_view closing;
        // Only the start of the tag name is tested, so the skipped body runs up to the matching
        // closing tag.
        if (StartsWithIgnoreCaseAt(page, lt + 1, "script")) closing = "</script";
        if (StartsWithIgnoreCaseAt(page, lt + 1, "style")) closing = "</style";
        const size_t gt = page.find('>', lt);
        if (gt == std::string_view::npos) break; // an unclosed "<" hides the rest
        i = gt + 1;
        if (!closing.empty()) {
            size_t end = i;
            // The closing tag is tried only at '<' positions; when none is found, the rest of the
            // page is skipped.
            while (end < page.size() && !StartsWithIgnoreCaseAt(page, end, closing)) {
                end = page.find('<', end + 1);
                if (end == std::string_view::npos) end = page.size();
            }
            i = end;
        }
        // Each tag becomes a space so that words on either side stay apart; Collapse merges the
        // spaces afterwards.
        text += ' ';
    }
    return Collapse(DisplayText(text));
}

std::string HitLine(std::string_view page, std::string_view phrase, std::size_t reach) {
    const std::string text = VisibleText(page);
    const std::string wanted = Collapse(phrase);
    size_t at = FindIgnoringAsciiCase(text, wanted);
    std::string_view shown = text;
    std::string folded;
    // Case folding can change the text, so from here on `at` is an offset into the folded text,
    // and that text is what gets cut.
    if (at == std::string_view::npos && !wanted.empty()) {
        // Letters beyond ASCII: the folded text is shown.
        folded = FoldCase(text);
        at = folded.find(FoldCase(wanted));
        if (at != std::string::npos) shown = folded;
    }
    size_t from = 0, to = 0;
    if (at == std::string_view::npos) {
        // No hit: the excerpt is the start of the text, up to 2 * reach bytes.
        to = std::min(shown.size(), 2 * reach);
    } else {
        // For example, with at = 200, reach = 90 and a 5-byte phrase, the window is [110, 295),
        // clipped to the text's size.
        from = at > reach ? at - reach : 0;
        to = std::min(shown.size(), at + wanted.size() + reach);
    }
    // Cut between words where there is a space near the cut.
    if (from > 0) {
        const size_t space = shown.find(' ', from);
        // The start moves just past a space only when that space lies before the hit (or before
        // the end when there is no hit), so the hit itself is never cut.
        if (space != std::string_view::npos && space < (at == std::string_view::npos ? to : at))
            from = space + 1;
        from = CharacterStart(shown, from);
    }
    if (to < shown.size()) {
        const size_t space = shown.rfind(' ', to);
        // The end moves back to a space that lies after the start and not inside the hit.
        if (space != std::string_view::npos && space > from &&
            (at == std::string_view::npos || space >= at + wanted.size()))
            to = space;
        to = CharacterStart(shown, to);
    }
    std::string line;
    // U+2026 (the ellipsis) and a space mark a cut start.
    if (from > 0) line += "\xE2\x80\xA6 ";
    line.append(shown.substr(from, to - from));
    if (to < shown.size()) line += " \xE2\x80\xA6";
    return line;
}

std::string PageHitLine(std::string_view page, std::string_view phrase, std::size_t reach) {
    const std::string charset = content::DeclaredCharset(page);
    // A page with no declared charset, or with one compatible with UTF-8, is used as it is.
    if (charset.empty() || content::IsUtf8Compatible(charset)) return HitLine(page, phrase, reach);
    return HitLine(content::CharsetToUtf8(page, charset), phrase, reach);
}

} // namespace fw::search
