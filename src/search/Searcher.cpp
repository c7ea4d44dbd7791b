#include "search/Searcher.h"

#include "compress/TCompress.h"
#include "core/CaseFold.h"
#include "core/Entities.h"
#include "core/PageText.h"
#include "core/PathOps.h"
#include "search/EBookPages.h"
#include "search/OrderedWork.h"
#include "search/PhraseTest.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_set>

namespace fw::search {

namespace {

// Results that wait for their turn while pages ahead of them are still being tested.
constexpr std::size_t kWindow = 64;

// What testing one page gave.
struct PageResult {
    std::optional<SearchHit> hit;
    std::string error; // not empty: the page could not be read or expanded
};

// The state of one thread: its compressor and its phrase test (which keeps a buffer).
struct Worker {
    compress::TCompress compressor;
    PhraseTest phrase;
    explicit Worker(std::string_view text) : phrase(text) {}
};

// The page text as the tests see it: the expanded bytes up to the first zero byte.
std::string_view PageText(const compress::SharedBytes& bytes) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const void* zero = bytes.empty() ? nullptr : std::memchr(begin, 0, bytes.size());
    const std::size_t n =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : bytes.size();
    return {begin, n};
}

class PageTester {
public:
    PageTester(const EBookPages& book, const SearchRequest& request)
        : book_(book), request_(request) {}

    PageResult Test(const CatalogEntry& entry, Worker& worker) const {
        try {
            return TestPage(entry, worker);
        } catch (const std::exception& e) {
            return {std::nullopt, e.what()};
        } catch (...) {
            return {std::nullopt, book_.Name() + ": stored file " + entry.Name + ": unknown error"};
        }
    }

private:
    PageResult TestPage(const CatalogEntry& entry, Worker& worker) const {
        const TCompDef& def = entry.Def;
        const bool fromCatalog = request_.OptimiseSearching;
        // Such a page is never a hit, whatever it holds.
        if (fromCatalog && def.NoIndex) return {};

        compress::SharedBytes bytes;
        std::string_view page;
        if (!fromCatalog || request_.Scope == SearchScope::AllText) {
            bytes = book_.Expand(entry, worker.compressor);
            page = PageText(bytes);
        }
        bool match = false;
        switch (request_.Scope) {
        case SearchScope::Titles:
            match = fromCatalog ? worker.phrase.Matches(def.Title, true)
                                : worker.phrase.Matches(ExtractTitle(page), true);
            break;
        case SearchScope::Keywords:
            match = fromCatalog ? worker.phrase.Matches(def.Keywords, false)
                                : worker.phrase.Matches(ExtractKeywords(page), false);
            break;
        case SearchScope::AllText:
            match = worker.phrase.Matches(page, true);
            break;
        }
        if (!match) return {};
        if (!fromCatalog && HasNoIndex(page)) return {};

        SearchHit hit;
        hit.Caption = HitCaption(fromCatalog ? def.Title : ExtractTitle(page), entry.Name);
        hit.Location.Url = entry.Name;
        hit.Location.IsFrameset = fromCatalog ? def.HasFrameset : HasFrameset(page);
        return {std::move(hit), {}};
    }

    const EBookPages& book_;
    const SearchRequest& request_;
};

unsigned ThreadCount(const SearchRequest& request, std::size_t pages) {
    // Titles and keywords from the catalog are tested faster than a thread starts.
    if (request.OptimiseSearching && request.Scope != SearchScope::AllText) return 1;
    unsigned n = request.Threads ? request.Threads : std::thread::hardware_concurrency();
    if (n < 1) n = 1;
    if (n > pages) n = static_cast<unsigned>(std::max<std::size_t>(pages, 1));
    return n;
}

} // namespace

SearchScope ScopeFromListIndex(int index, bool keywordsEntryRemoved) {
    if (index == 0) return SearchScope::Titles;
    if (index == 1 && !keywordsEntryRemoved) return SearchScope::Keywords;
    return SearchScope::AllText;
}

std::optional<SearchScope> ScopeFromName(std::string_view name) {
    if (name == "titles") return SearchScope::Titles;
    if (name == "keywords") return SearchScope::Keywords;
    if (name == "all") return SearchScope::AllText;
    return std::nullopt;
}

SearchEntries AllEntries(const Catalog& catalog) {
    SearchEntries entries;
    entries.reserve(catalog.size());
    for (const CatalogEntry& entry : catalog)
        entries.push_back(&entry);
    return entries;
}

SearchEntries NarrowedEntries(const Catalog& catalog, std::span<const TLocationObject> hits) {
    SearchEntries entries;
    std::unordered_set<std::size_t> listed;
    for (const TLocationObject& hit : hits) {
        const std::optional<std::size_t> index = catalog.IndexOf(hit.Url);
        if (index && listed.insert(*index).second) entries.push_back(&catalog[*index]);
    }
    return entries;
}

std::string HitCaption(std::string_view title, std::string_view catalogName) {
    std::string caption = DecodeEntities(title.empty() ? catalogName : title);
    for (char& c : caption) {
        if (c == kLtPlaceholder) c = '<';
        if (c == kGtPlaceholder) c = '>';
    }
    return caption;
}

void SortHits(std::vector<SearchHit>& hits) {
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
        keys.emplace_back(FoldCase(hits[i].Caption), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SearchHit> sorted;
    sorted.reserve(hits.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(hits[key.second]));
    hits = std::move(sorted);
}

SearchRequest SearchRequest::For(std::string text, SearchScope scope,
                                 const TCompilerOptions& options) {
    SearchRequest request;
    request.Text = std::move(text);
    request.Scope = scope;
    request.OptimiseSearching = options.OptimiseSearching;
    request.SortSearch = options.SortSearch;
    return request;
}

SearchResult RunSearch(const EBookPages& book, const SearchEntries& entries,
                       const SearchRequest& request, const SearchEvents& events,
                       std::stop_token stop) {
    SearchResult result;
    // The pages of the list, in list order.
    std::vector<const CatalogEntry*> pages;
    bool counted = true;
    for (const CatalogEntry* entry : entries) {
        if (stop.stop_requested()) {
            counted = false;
            break;
        }
        if (IsPage(entry->Name)) pages.push_back(entry);
    }
    result.PagesTotal = static_cast<int>(pages.size());
    if (events.Started) events.Started(result.PagesTotal);

    const unsigned threads = ThreadCount(request, pages.size());
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.push_back(std::make_unique<Worker>(request.Text));
    const PageTester tester(book, request);

    RunInOrder<PageResult>(
        pages.size(), threads, kWindow,
        [&](std::size_t k, unsigned worker) { return tester.Test(*pages[k], *workers[worker]); },
        [&](std::size_t, PageResult&& page) {
            if (!page.error.empty()) {
                result.Outcome = SearchOutcome::Failed;
                result.Error = std::move(page.error);
                return false;
            }
            ++result.PagesDone;
            if (page.hit) {
                if (events.Hit) events.Hit(*page.hit);
                result.Hits.push_back(std::move(*page.hit));
            }
            if (events.Progress) events.Progress(result.PagesDone);
            return true;
        },
        stop);

    if (result.Outcome != SearchOutcome::Failed &&
        (!counted || result.PagesDone < result.PagesTotal))
        result.Outcome = SearchOutcome::Cancelled;
    if (request.SortSearch) SortHits(result.Hits);
    return result;
}

} // namespace fw::search
