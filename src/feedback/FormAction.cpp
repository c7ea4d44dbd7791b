/*
 * Recognises form action URLs and splits them into a keyword, an argument and a next page. One
 * keyword table, scanned in order with a letter-case-blind prefix test, serves ParseFormAction,
 * IsFormActionUrl and FormActionKeywords, so the three always agree. DecodeFields turns the posted
 * urlencoded text into field lines. NextPageTarget turns the text after "+" into a path in the
 * form's folder and an optional frame.
 */
#include "feedback/FormAction.h"

#include "core/CaseFold.h"
#include "core/FormData.h"
#include "core/PathOps.h"

#include <array>

namespace fw::feedback {

namespace {

struct Keyword {
    std::string_view text;
    ActionKind kind;
    bool clearsStack;
};

// Every keyword ends with "?", so none is a prefix of another. "PRINT?" fails on "PRINTC?x"
// because its sixth character is C, and at most one entry matches.
constexpr std::array<Keyword, 14> kKeywords{{
    {"PRINT?", ActionKind::Print, false},
    {"PRINTC?", ActionKind::Print, true},
    {"GENERATE?", ActionKind::Generate, false},
    {"GENERATEC?", ActionKind::Generate, true},
    {"FILE?", ActionKind::File, false},
    {"FILEC?", ActionKind::File, true},
    {"MAPI?", ActionKind::Mapi, false},
    {"MAPIC?", ActionKind::Mapi, true},
    {"SMAPI?", ActionKind::Smapi, false},
    {"SMAPIC?", ActionKind::Smapi, true},
    {"SMTP?", ActionKind::Smtp, false},
    {"SMTPC?", ActionKind::Smtp, true},
    {"STACK?", ActionKind::Stack, false},
    {"STACKF?", ActionKind::StackMessage, false},
}};

std::string_view LastElement(std::string_view url) {
    // The argument cannot hold a slash: in "PRINT?a/b.htm" the last element is "b.htm", which
    // starts with no keyword.
    const std::size_t slash = url.find_last_of("/\\");
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

// Only the text is upper-cased, so the prefix must already be upper case; "print?r.htm" matches
// "PRINT?".
bool StartsWithAsciiUpper(std::string_view text, std::string_view upperPrefix) {
    if (text.size() < upperPrefix.size()) return false;
    for (std::size_t i = 0; i < upperPrefix.size(); ++i)
        if (AsciiUpper(text[i]) != upperPrefix[i]) return false;
    return true;
}

const Keyword* MatchKeyword(std::string_view element) {
    for (const Keyword& k : kKeywords)
        if (StartsWithAsciiUpper(element, k.text)) return &k;
    return nullptr;
}

} // namespace

std::optional<FormAction> ParseFormAction(std::string_view url) {
    const std::string_view element = LastElement(url);
    const std::size_t plus = element.find('+');
    // The keyword is matched only before the first "+". Keywords hold no "+", so IsFormActionUrl,
    // which tests the whole element, gets the same answer.
    const std::string_view action = element.substr(0, plus);
    const Keyword* keyword = MatchKeyword(action);
    if (!keyword) return std::nullopt;
    FormAction result;
    result.kind = keyword->kind;
    result.clearsStack = keyword->clearsStack;
    // "PRINTC?receipt.htm+thanks.htm(main)" gives Print, clearsStack, argument "receipt.htm" and
    // nextPage "thanks.htm(main)". Any later "+" stays in nextPage.
    result.argument = std::string(action.substr(keyword->text.size()));
    if (plus != std::string_view::npos) result.nextPage = std::string(element.substr(plus + 1));
    return result;
}

std::vector<std::string_view> FormActionKeywords() {
    std::vector<std::string_view> words;
    for (const Keyword& k : kKeywords)
        words.push_back(k.text);
    return words;
}

bool IsFormActionUrl(std::string_view url) {
    return MatchKeyword(LastElement(url)) != nullptr;
}

std::string FormFolder(std::string_view url) {
    if (url.starts_with(kContentScheme)) url.remove_prefix(kContentScheme.size());
    const std::size_t slash = url.find_last_of("/\\");
    // With no slash the folder is empty, and the next page's path is then the page name alone.
    return slash == std::string_view::npos ? std::string() : std::string(url.substr(0, slash + 1));
}

std::vector<std::string> DecodeFields(std::string_view posted) {
    posted = posted.substr(0, posted.find('\0'));
    std::vector<std::string> lines;
    // Only a text that is empty after the zero-byte cut gives no lines. "a=1&" gives two lines,
    // the second empty.
    if (posted.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t amp = posted.find('&', start);
        // On the last piece `amp` is npos, so the length runs past the end and substr takes the
        // rest.
        std::string line = UrlDecode(posted.substr(start, amp - start));
        if (!line.empty() && line.back() == '\0') line.pop_back();
        lines.push_back(std::move(line));
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return lines;
}

PageTarget NextPageTarget(std::string_view formFolder, std::string_view nextPage) {
    PageTarget target;
    const std::size_t paren = nextPage.find('(');
    // The first "(" splits the text. "thanks.htm(main)" gives frame "main" and path folder +
    // "thanks.htm"; "page(x" with no ")" still gives frame "x".
    if (paren != std::string_view::npos) {
        std::string_view frame = nextPage.substr(paren + 1);
        if (frame.ends_with(')')) frame.remove_suffix(1);
        target.frame = std::string(frame);
        nextPage = nextPage.substr(0, paren);
    }
    target.path = std::string(formFolder) + std::string(nextPage);
    return target;
}

} // namespace fw::feedback
