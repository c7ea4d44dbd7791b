#include "content/TemplateEngine.h"

#include "content/ErrorPage.h"
#include "content/PageCharset.h"

#include <cstring>

namespace fw::content {

namespace {

constexpr std::string_view kMarkerOpen = "<!--@";
constexpr std::string_view kMarkerClose = "@-->";
constexpr std::string_view kRepeatStart = "<!--@FWREPEAT@-->";
constexpr std::string_view kRepeatEnd = "<!--@FWREPEND@-->";

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SplitLine(std::string_view line, std::string_view& name, std::string_view& value) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    name = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
}

// The value of the first line named `name`; false when no line has that name.
bool FirstValue(const TemplateVariableList& variables, std::string_view name,
                std::string_view& value) {
    for (const std::string& line : variables) {
        std::string_view n, v;
        if (SplitLine(line, n, v) && n == name) {
            value = v;
            return true;
        }
    }
    return false;
}

// The variable names of a repeat body in order of appearance.
std::vector<std::string> CollectNames(std::string_view body) {
    std::vector<std::string> names;
    size_t pos = 0;
    for (;;) {
        size_t open = body.find(kMarkerOpen, pos);
        if (open == std::string_view::npos) break;
        size_t close = body.find(kMarkerClose, pos);
        if (close == std::string_view::npos || close < open)
            throw TemplateError("Unbalanced variable markers");
        size_t nameStart = open + kMarkerOpen.size();
        close = body.find(kMarkerClose, nameStart);
        if (close == std::string_view::npos) throw TemplateError("Unbalanced variable markers");
        names.emplace_back(body.substr(nameStart, close - nameStart));
        pos = close + kMarkerClose.size();
    }
    return names;
}

} // namespace

bool IsTemplatePage(std::string_view fileName) {
    size_t slash = fileName.find_last_of("/\\");
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return false;
    std::string ext;
    for (char c : fileName.substr(dot))
        ext += UpperAscii(c);
    return ext == ".HTM" || ext == ".HTML";
}

void ReplaceMarker(std::string& text, std::string_view name, std::string_view value) {
    std::string marker;
    marker.reserve(kMarkerOpen.size() + name.size() + kMarkerClose.size());
    marker.append(kMarkerOpen).append(name).append(kMarkerClose);
    size_t pos = 0;
    while ((pos = text.find(marker, pos)) != std::string::npos) {
        text.replace(pos, marker.size(), value);
        pos += value.size();
    }
}

void ExpandRepeatBlocks(std::string& text, const TemplateVariableList& variables) {
    // The search for the next block starts behind the previous expansion, so form values
    // that hold repeat markers are not expanded again (which would never end).
    size_t from = 0;
    for (;;) {
        size_t start = text.find(kRepeatStart, from);
        if (start == std::string::npos) return;
        size_t end = text.find(kRepeatEnd, from);
        if (end == std::string::npos || end < start)
            throw TemplateError("Unbalanced repeat markers");
        size_t bodyStart = start + kRepeatStart.size();
        std::string body = text.substr(bodyStart, end - bodyStart);
        std::vector<std::string> names = CollectNames(body);

        std::string expansion;
        if (!names.empty()) {
            const std::string key = names.front() + "=";
            for (const std::string& line : variables) {
                if (line.find(key) == std::string::npos) continue;
                expansion += body;
                std::string_view n, v;
                if (SplitLine(line, n, v)) ReplaceMarker(expansion, n, v);
            }
        }
        text = text.substr(0, start) + expansion + text.substr(end + kRepeatEnd.size());
        from = start + expansion.size();
    }
}

std::string ApplyTemplate(std::string_view page, const TemplateVariableList& utf8Variables) {
    size_t zero = page.find('\0');
    std::string text(page.substr(0, zero));
    // The answers are text, whatever they hold: each value goes in HTML-escaped. The
    // answers are UTF-8; a page in another character set gets them in its own, after the
    // escaping (what the set lacks becomes "&#N;", which leaves the escapes as they are).
    const std::string charset = DeclaredCharset(text);
    const bool convert = !IsUtf8Compatible(charset);
    TemplateVariableList variables;
    variables.reserve(utf8Variables.size());
    for (const std::string& line : utf8Variables) {
        std::string_view name, value;
        std::string escaped =
            SplitLine(line, name, value) ? std::string(name) + "=" + EscapeHtml(value) : line;
        variables.push_back(convert ? Utf8ToCharset(escaped, charset) : std::move(escaped));
    }
    ExpandRepeatBlocks(text, variables);
    for (const std::string& line : variables) {
        std::string_view name, unused;
        if (!SplitLine(line, name, unused)) continue;
        std::string_view value;
        FirstValue(variables, name, value);
        ReplaceMarker(text, name, value);
    }
    return text;
}

void RunTemplatePass(std::vector<uint8_t>& data, std::string_view fileName,
                     const TemplateVariableList* variables) {
    if (!variables || !IsTemplatePage(fileName)) return;
    std::string_view page(reinterpret_cast<const char*>(data.data()), data.size());
    std::string text = ApplyTemplate(page, *variables);
    data.assign(text.begin(), text.end());
}

} // namespace fw::content
