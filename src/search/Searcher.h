#pragma once
// The searcher: which pages of an eBook hold a phrase.
//
// A search walks a list of catalog entries (the whole catalog, or the hits of an earlier
// search), tests every page among them (a name whose extension, cut to four characters,
// is ".htm") with the phrase test in the chosen scope, and reports one hit per matching
// page that does not carry ROBOTS NOINDEX. Pages are read, expanded and tested on several
// threads; hits and progress are reported in list order on the thread that runs the
// search.
//
// Use from a window: run RunSearch on a worker thread of the window's own and forward the
// events to the window's thread (queued calls); stop it with the stop source whose token
// was given, and wait for the worker before the result list or the window goes away. The
// events arrive in this order: Started once, then for each page Hit (when it is one) and
// Progress; when RunSearch returns, no event is pending.

#include "core/Catalog.h"
#include "core/CompilerOptions.h"
#include "core/LocationObject.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace fw::search {

class EBookPages;

// What the search text is matched against: the page title (entities decoded), the META
// keywords (as stored), or the whole page text (entities decoded).
enum class SearchScope { Titles = 0, Keywords = 1, AllText = 2 };

// The scope of an item index of the scope list. When the translation removed the
// keywords entry, the list's second entry is the all-text entry. An index outside the list
// searches all text.
SearchScope ScopeFromListIndex(int index, bool keywordsEntryRemoved);
// "titles", "keywords" or "all"; nothing for any other word.
std::optional<SearchScope> ScopeFromName(std::string_view name);

// The entries a search visits, in order; they point into a catalog that must outlive the
// search and stay unchanged while it runs.
using SearchEntries = std::vector<const CatalogEntry*>;

// Every entry of the catalog that a lookup by its name reaches, in stored order; of entries
// naming the same stored bytes (one file under several names) only the first.
SearchEntries AllEntries(const Catalog& catalog);
// The entries of earlier hits, in the hits' order: each location looked up in the catalog
// (letter case and "/" or "\" ignored). A location that is not in the catalog is left out,
// and one that names an entry (or stored bytes) already listed is not listed again. No hits
// give no entries.
SearchEntries NarrowedEntries(const Catalog& catalog, std::span<const PageLocation> hits);

// One page found.
struct SearchHit {
    std::string Caption;   // the page title with entities decoded, or the catalog name
    PageLocation Location; // Url: the catalog name; IsFrameset: a frameset page
    // When the request asks for it (HitLines): the line of the page's text around the first
    // place the phrase occurs (search/HitLine, UTF-8; the start of the text when the phrase
    // is only in the title or keywords), made while the page is expanded for the test. Empty
    // when not asked for, or when the page could not be read for it.
    std::string Line = {};

    bool operator==(const SearchHit&) const = default;
};

// The caption of a hit: the title, or the catalog name when the page has none, with its
// character references decoded ("&lt;" and "&gt;" shown as "<" and ">").
std::string HitCaption(std::string_view title, std::string_view catalogName);

// The name of a hit as `cat` takes it and the server puts it in URLs: the catalog name
// below the source folder `root` when it lies there (compared as catalog names are), else
// the whole name.
std::string NameBelowRoot(const std::string& name, std::string root);

// Hits ordered by caption, letters compared without regard to case; hits with equal
// captions keep their order.
void SortHits(std::vector<SearchHit>& hits);

struct SearchRequest {
    std::string Text; // the phrase, as typed
    SearchScope Scope = SearchScope::AllText;
    // Take titles, keywords, NOINDEX and frameset from the catalog instead of the page
    // (OptimiseSearching of the options record); titles and keywords searches then expand
    // no page.
    bool OptimiseSearching = false;
    bool SortSearch = false; // order the hits by caption at the end (SortSearch)
    unsigned Threads = 0;    // threads that read and test pages; 0: one per core
    // Give each hit its Line. A hit's page is then read as far as its line needs (the
    // expansion that stops at the first match goes a little further; a page whose title
    // or keywords came from the catalog is expanded for it), and never more than
    // kLineTextLimit bytes of a page that is not held whole are looked at for it.
    bool HitLines = false;

    // A request with the eBook's search switches.
    static SearchRequest For(std::string text, SearchScope scope, const OptionsRecord& options);
};

// Called on the thread that runs the search; any of them may be empty.
struct SearchEvents {
    std::function<void(int pages)> Started;        // the number of pages in the list
    std::function<void(int pagesDone)> Progress;   // after each page, in list order
    std::function<void(const SearchHit& hit)> Hit; // each hit as found, in list order
};

enum class SearchOutcome {
    Completed, // every page was tested
    Cancelled, // stopped on request: the pages tested before the stop count
    Failed,    // a page could not be read or expanded: the pages before it count
};

struct SearchResult {
    SearchOutcome Outcome = SearchOutcome::Completed;
    // The hits, in list order, or ordered by caption when the request sorts (also after a
    // stop or a failure).
    std::vector<SearchHit> Hits;
    int PagesTotal = 0; // pages in the list
    int PagesDone = 0;  // pages tested
    // Failed: what went wrong, a PageError naming the eBook file and the entry, or the
    // FormatError that does (untrusted text: escape it before it reaches a terminal, show it
    // as plain text in a window).
    std::exception_ptr Failure;
};

// The most of a page's text that is held for its hit line when the page is expanded in
// pieces: a phrase found only further on gives the line of the text's start.
inline constexpr std::size_t kLineTextLimit = std::size_t(256) << 10;

// Runs a search. Never throws for what it finds in the eBook: a page that cannot be read or
// expanded ends the search with SearchOutcome::Failed after the pages before it. A page is
// read only as far as the search needs it: when the catalog supplies its title and flags
// (OptimiseSearching), the expansion of an all-text search stops at the first match, and
// damage behind that point is not seen (opening the page, or `check`, reports it).
SearchResult RunSearch(const EBookPages& book, const SearchEntries& entries,
                       const SearchRequest& request, const SearchEvents& events = {},
                       std::stop_token stop = {});

} // namespace fw::search
