#pragma once
// What a PDF file shows, read with poppler's tools (pdfinfo, pdftotext): its page count,
// page size and the text of each page.

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace fw::test {

// The standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The value of one field of pdfinfo ("Pages", "Page size"), trimmed; empty when absent.
inline std::string PdfInfo(const std::string& pdf, const std::string& field) {
    const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find(field + ":");
    if (at == std::string::npos) return {};
    size_t start = info.find_first_not_of(' ', at + field.size() + 1);
    size_t end = info.find('\n', start);
    return info.substr(start, end - start);
}

inline int PdfPageCount(const std::string& pdf) {
    const std::string pages = PdfInfo(pdf, "Pages");
    return pages.empty() ? 0 : std::stoi(pages);
}

// The text of page `page` (from 1), UTF-8, in reading order.
inline std::string PdfPageText(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    return CommandOutput("pdftotext -enc UTF-8 -f " + n + " -l " + n + " '" + pdf +
                         "' - 2>/dev/null");
}

// The words of page `page` with where they stand (points from the page's top).
struct PdfWord {
    std::string text; // as pdftotext writes it in its XHTML ("&lt;" for "<")
    double top = 0, bottom = 0;
};
inline std::vector<PdfWord> PdfPageWords(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    const std::string xhtml = CommandOutput("pdftotext -bbox -enc UTF-8 -f " + n + " -l " + n +
                                            " '" + pdf + "' - 2>/dev/null");
    static const std::regex word(
        "<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\" xMax=\"[^\"]*\" yMax=\"([^\"]*)\">([^<]*)</word>");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(xhtml.begin(), xhtml.end(), word);
         it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[3].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    return words;
}

} // namespace fw::test
