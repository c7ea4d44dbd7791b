// folioweaver search EBOOK TEXT [--scope titles|keywords|all] [--in FILE.fws] [--save FILE.fws]
//
// Prints one line per hit: the stored name relative to the eBook's source folder (as `cat`
// takes it), a tab, and the hit's caption. Exit status as grep's: 0 with hits, 1 without,
// 2 on an error.
#include "app/Commands.h"
#include "app/TerminalText.h"
#include "core/Catalog.h"
#include "core/EBookFile.h"
#include "core/Error.h"
#include "search/EBookPages.h"
#include "search/SavedSearch.h"
#include "search/Searcher.h"

#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace fw::app {

namespace {

constexpr int kHits = 0;
constexpr int kNoHits = 1;
constexpr int kError = 2;

constexpr const char* kUsage = "usage: folioweaver search EBOOK TEXT [--scope titles|keywords|all] "
                               "[--in FILE.fws] [--save FILE.fws]\n";

struct Arguments {
    std::string ebook;
    std::string text;
    search::SearchScope scope = search::SearchScope::AllText;
    std::optional<std::string> in;
    std::optional<std::string> save;
};

// The arguments, or nothing after a message on standard error. "--" ends the options, so
// that a search text may begin with "--".
std::optional<Arguments> Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    std::vector<std::string> positional;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (!options || !arg.starts_with("--")) {
            positional.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size() && (arg == "--scope" || arg == "--in" || arg == "--save")) {
            value = args[++i];
        }
        if (!value || (name != "--scope" && name != "--in" && name != "--save")) {
            std::cerr << "folioweaver search: unknown option or missing value: "
                      << TerminalSafe(arg) << "\n"
                      << kUsage;
            return std::nullopt;
        }
        if (name == "--scope") {
            const auto scope = search::ScopeFromName(*value);
            if (!scope) {
                std::cerr << "folioweaver search: unknown scope \"" << TerminalSafe(*value)
                          << "\" (titles, keywords or all)\n";
                return std::nullopt;
            }
            parsed.scope = *scope;
        } else if (name == "--in") {
            parsed.in = *value;
        } else {
            parsed.save = *value;
        }
    }
    if (positional.size() != 2) {
        std::cerr << kUsage;
        return std::nullopt;
    }
    parsed.ebook = positional[0];
    parsed.text = positional[1];
    return parsed;
}

int Fail(const std::string& message) {
    std::cerr << "folioweaver search: " << TerminalSafe(message) << "\n";
    return kError;
}

int RunSearchCommand(const std::vector<std::string>& args) {
    const std::optional<Arguments> parsed = Parse(args);
    if (!parsed) return kError;
    const Arguments& a = *parsed;

    EBookContents book;
    std::optional<search::EBookPages> pages;
    std::optional<search::SavedSearch> narrowing;
    try {
        pages.emplace(search::EBookPages::Open(a.ebook));
        book = LoadEBook(a.ebook);
        if (a.in) narrowing = search::LoadSavedSearchFile(*a.in, book.EBookId);
    } catch (const search::ForeignSavedSearchError& e) {
        return Fail(*a.in + ": " + e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    search::SearchEntries entries;
    if (narrowing) {
        std::vector<PageLocation> locations;
        for (const search::SearchHit& node : narrowing->Nodes)
            locations.push_back(node.Location);
        entries = search::NarrowedEntries(book.Catalog, locations);
    } else {
        entries = search::AllEntries(book.Catalog);
    }
    const search::SearchRequest request = search::SearchRequest::For(a.text, a.scope, book.Options);
    const search::SearchResult result = search::RunSearch(*pages, entries, request);

    for (const search::SearchHit& hit : result.Hits) {
        std::cout << TerminalSafe(search::NameBelowRoot(hit.Location.Url, book.Tail.SourceRoot))
                  << '\t' << TerminalSafe(hit.Caption) << '\n';
    }
    std::cout.flush();
    if (!std::cout) return Fail("cannot write to standard output");
    if (result.Outcome == search::SearchOutcome::Failed) return Fail(MessageOf(result.Failure));

    if (a.save) {
        search::SavedSearch saved;
        saved.EBookId = book.EBookId;
        saved.Caption = search::ResultTabCaption(a.text);
        saved.Description = search::ResultTabDescription(
            search::kSearchButtonCaption, a.text, narrowing ? &narrowing->Description : nullptr);
        saved.Nodes = result.Hits;
        try {
            std::vector<std::string> inputs{a.ebook};
            if (a.in) inputs.push_back(*a.in);
            search::SaveSavedSearchFile(*a.save, saved, inputs);
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
    }
    return result.Hits.empty() ? kNoHits : kHits;
}

} // namespace

FW_COMMAND("search", "search EBOOK TEXT [--scope S] [--in F.fws] [--save F.fws]",
           "the pages holding TEXT; S: titles, keywords or all (default)", RunSearchCommand,
           R"(Prints one line per page that holds TEXT: its name below the eBook's source folder
(as `cat` takes it), a tab, and its title. Letter case is ignored, tags are not
searched, and the text must occur as it is typed (no word splitting). Pages the
eBook keeps out of its search (NOINDEX) never appear.

Options:
  --scope titles|keywords|all   where to look (default: all text)
  --in FILE.fws                 only among the hits of a saved search of this eBook
  --save FILE.fws               write the hits as a saved search the viewer loads

Exit status: 0 with hits, 1 without, 2 on an error (as grep).
)");

} // namespace fw::app
