#include "search/Searcher.h"

#include "compress/ItemCoder.h"
#include "core/CaseFold.h"
#include "core/Entities.h"
#include "core/Error.h"
#include "core/PageText.h"
#include "core/PathOps.h"
#include "search/EBookPages.h"
#include "search/Error.h"
#include "search/HitLine.h"
#include "search/OrderedWork.h"
#include "search/PhraseTest.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <unordered_set>

namespace fw::search {

namespace {

// Results that wait for their turn while pages ahead of them are still being tested.
constexpr std::size_t kWindow = 64;

// Pages of at most this many bytes (stored and expanded) are expanded whole, the fastest
// road; larger ones are read, expanded and tested in pieces (each thread then holds the
// coder's buffers and the phrase test's, a few MiB, whatever the page's size).
constexpr std::uint64_t kWholePage = std::uint64_t(4) << 20;
// The pieces the page scan of such a page takes.
constexpr std::size_t kScanPiece = 256 << 10;

// What testing one page gave.
struct PageResult {
    std::optional<SearchHit> hit;
    std::exception_ptr failure; // the page could not be read or expanded
};

// The state of one thread: its compressor and its phrase test (which keeps a buffer).
struct Worker {
    compress::ItemCoder compressor;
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

std::string_view View(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The start of a page's text as it is expanded in pieces, for its hit line: at most
// kLineTextLimit bytes, and once the phrase is found, the pieces that follow until a few
// kilobytes of text after the match are there (or the limit is reached).
class LineText {
public:
    void Take(std::string_view piece) {
        if (found_) after_ += piece.size();
        if (text_.size() < kLineTextLimit)
            text_.append(piece.substr(0, kLineTextLimit - text_.size()));
    }
    // The phrase occurs in the pieces taken so far.
    void Found() { found_ = true; }
    // Whether more of the page would change the line no more.
    bool Enough() const { return text_.size() >= kLineTextLimit || (found_ && after_ >= kAfter); }
    // The text taken, up to its first zero byte.
    std::string_view Text() const { return std::string_view(text_).substr(0, text_.find('\0')); }

private:
    static constexpr std::size_t kAfter = 4 << 10;
    std::string text_;
    std::size_t after_ = 0;
    bool found_ = false;
};

// Whether pages are expanded in pieces, so that the expansion stops at the first match:
// that pays when the phrase comes early in many pages, and costs a little (the coder's
// buffered road instead of expanding into one buffer) when it does not. The first pages
// decide; only a search that takes NOINDEX and the rest from the catalog can stop early.
class PiecesPolicy {
public:
    explicit PiecesPolicy(bool possible) : wanted_(possible) {}
    bool Wanted() const { return wanted_.load(std::memory_order_relaxed); }
    void Record(bool stoppedEarly) {
        if (stoppedEarly) early_.fetch_add(1, std::memory_order_relaxed);
        if (tried_.fetch_add(1, std::memory_order_relaxed) + 1 == kTrial &&
            early_.load(std::memory_order_relaxed) * 3 < kTrial)
            wanted_.store(false, std::memory_order_relaxed);
    }

private:
    static constexpr int kTrial = 24;
    std::atomic<bool> wanted_;
    std::atomic<int> tried_{0};
    std::atomic<int> early_{0};
};

class PageTester {
public:
    PageTester(const EBookPages& book, const SearchRequest& request)
        : book_(book), request_(request),
          pieces_(request.OptimiseSearching && request.Scope == SearchScope::AllText) {}

    PageResult Test(const CatalogEntry& entry, Worker& worker) {
        try {
            return TestPage(entry, worker);
        } catch (const FormatError&) { // names the file and the entry
            return {std::nullopt, std::current_exception()};
        } catch (const std::exception& e) {
            return Failed(entry, e.what());
        } catch (...) {
            return Failed(entry, "unknown error");
        }
    }

private:
    PageResult Failed(const CatalogEntry& entry, const std::string& what) const {
        return {std::nullopt, std::make_exception_ptr(PageError(book_.Name() + ": stored file " +
                                                                entry.Name + ": " + what))};
    }

    PageResult TestPage(const CatalogEntry& entry, Worker& worker) {
        const StoredFileEntry& def = entry.Def;
        const bool fromCatalog = request_.OptimiseSearching;
        // Such a page is never a hit, whatever it holds.
        if (fromCatalog && def.NoIndex) return {};

        bool match = false;
        SearchHit hit;
        hit.Location.Url = entry.Name;
        // The hit's line, when it is asked for and the test has the page's text.
        std::optional<std::string> line;
        std::optional<std::string>* const wantLine = request_.HitLines ? &line : nullptr;
        if (fromCatalog) {
            switch (request_.Scope) {
            case SearchScope::Titles:
                match = worker.phrase.Matches(def.Title, true);
                break;
            case SearchScope::Keywords:
                match = worker.phrase.Matches(def.Keywords, false);
                break;
            case SearchScope::AllText:
                match = pieces_.Wanted() ? MatchInPieces(entry, worker, wantLine)
                                         : MatchPage(entry, worker, nullptr, wantLine);
                break;
            }
            if (!match) return {};
            hit.Caption = HitCaption(def.Title, entry.Name);
            hit.Location.IsFrameset = def.HasFrameset;
        } else {
            PageValues values;
            match = MatchPage(entry, worker, &values, wantLine);
            if (!match || values.NoIndex) return {};
            hit.Caption = HitCaption(values.Title, entry.Name);
            hit.Location.IsFrameset = values.HasFrameset;
        }
        if (request_.HitLines) hit.Line = line ? std::move(*line) : LineOfPage(entry, worker);
        return {std::move(hit), {}};
    }

    // The hit line of a page the test did not expand (its title or keywords came from the
    // catalog): the start of its text, expanded for it alone. The line is a courtesy: a
    // page that cannot be read gives none, and the search goes on (opening the page, or
    // `check`, tells what is wrong with it).
    std::string LineOfPage(const CatalogEntry& entry, Worker& worker) const {
        try {
            LineText text;
            book_.ExpandPieces(entry, worker.compressor, [&](std::span<const std::uint8_t> piece) {
                text.Take(View(piece));
                return !text.Enough();
            });
            return PageHitLine(text.Text(), request_.Text);
        } catch (const std::exception&) {
            return {};
        }
    }

    // The test of the request's scope on the page's text (up to its first zero byte), its
    // values when `values` is given, and on a match its hit line when `line` is given. A
    // page of at most kWholePage bytes is expanded whole; a larger one is read, expanded and
    // tested in pieces, never held whole.
    bool MatchPage(const CatalogEntry& entry, Worker& worker, PageValues* values,
                   std::optional<std::string>* line) {
        PhraseTest& phrase = worker.phrase;
        const bool allText = request_.Scope == SearchScope::AllText;
        if (std::optional<compress::SharedBytes> bytes =
                book_.ExpandAtMost(entry, worker.compressor, kWholePage)) {
            const std::string_view page = PageText(*bytes);
            bool match = false;
            switch (request_.Scope) {
            case SearchScope::Titles:
                match = phrase.Matches(ExtractTitle(page), true);
                break;
            case SearchScope::Keywords:
                match = phrase.Matches(ExtractKeywords(page), false);
                break;
            case SearchScope::AllText:
                phrase.Begin(true, true);
                match = phrase.Feed(View({bytes->data(), bytes->size()}), true) ==
                        PhraseTest::Verdict::Found;
                break;
            }
            if (match && values) {
                values->NoIndex = HasNoIndex(page);
                values->Title = ExtractTitle(page);
                values->HasFrameset = HasFrameset(page);
            }
            if (match && line) *line = PageHitLine(page, request_.Text);
            return match;
        }
        // When the page's values are wanted every byte is read (the whole page is verified,
        // as when it is expanded whole) and the phrase test stops taking pieces once it has
        // its answer; else the expansion ends there, or once the hit line has its text.
        PageScan scan;
        LineText lineText;
        // The scan takes the coder's pieces gathered to larger ones: fewer calls.
        std::string gathered;
        if (allText) phrase.Begin(true, true);
        PhraseTest::Verdict verdict = PhraseTest::Verdict::More;
        book_.ExpandPieces(entry, worker.compressor, [&](std::span<const std::uint8_t> piece) {
            if (allText && verdict == PhraseTest::Verdict::More)
                verdict = phrase.Feed(View(piece), false);
            if (line) {
                lineText.Take(View(piece));
                if (verdict == PhraseTest::Verdict::Found) lineText.Found();
            }
            if (!values && allText)
                return verdict == PhraseTest::Verdict::More ||
                       (line && verdict == PhraseTest::Verdict::Found && !lineText.Enough());
            if (!scan.Ended()) {
                gathered.append(View(piece));
                if (gathered.size() >= kScanPiece) {
                    scan.Feed(gathered);
                    gathered.clear();
                }
            }
            return true;
        });
        scan.Feed(gathered);
        bool match = false;
        switch (request_.Scope) {
        case SearchScope::Titles:
            match = phrase.Matches(scan.Values().Title, true);
            break;
        case SearchScope::Keywords:
            match = phrase.Matches(scan.Values().Keywords, false);
            break;
        case SearchScope::AllText:
            if (verdict == PhraseTest::Verdict::More) verdict = phrase.Feed({}, true);
            match = verdict == PhraseTest::Verdict::Found;
            break;
        }
        if (match && values) *values = scan.Values();
        if (match && line) *line = PageHitLine(lineText.Text(), request_.Text);
        return match;
    }

    // The phrase test on the page text as it is expanded in pieces: the expansion ends at
    // the first match (or at the end of the text), or, when `line` is given, once the hit
    // line has its text.
    bool MatchInPieces(const CatalogEntry& entry, Worker& worker,
                       std::optional<std::string>* line) {
        PhraseTest& phrase = worker.phrase;
        phrase.Begin(true, true);
        PhraseTest::Verdict verdict = PhraseTest::Verdict::More;
        bool early = false;
        LineText lineText;
        book_.ExpandPieces(entry, worker.compressor, [&](std::span<const std::uint8_t> piece) {
            if (verdict == PhraseTest::Verdict::More) {
                verdict = phrase.Feed(View(piece), false);
                early = verdict != PhraseTest::Verdict::More;
            }
            if (!line) return !early;
            lineText.Take(View(piece));
            if (verdict == PhraseTest::Verdict::Found) lineText.Found();
            return verdict == PhraseTest::Verdict::More ||
                   (verdict == PhraseTest::Verdict::Found && !lineText.Enough());
        });
        if (verdict == PhraseTest::Verdict::More) verdict = phrase.Feed({}, true);
        pieces_.Record(early);
        const bool match = verdict == PhraseTest::Verdict::Found;
        if (match && line) *line = PageHitLine(lineText.Text(), request_.Text);
        return match;
    }

    const EBookPages& book_;
    const SearchRequest& request_;
    PiecesPolicy pieces_;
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

namespace {

// The stored bytes of the entries listed so far: an entry naming exactly the bytes of a
// listed one (a file stored once under several names) is the same file, searched once.
class ListedBytes {
public:
    // True the first time these stored bytes are met. Empty files are never the same.
    bool First(const StoredFileEntry& def) {
        if (def.StoredSize == 0) return true;
        return seen_
            .insert(std::uint64_t(std::uint32_t(def.FileOffset)) << 32 |
                    std::uint32_t(def.StoredSize))
            .second;
    }

private:
    std::unordered_set<std::uint64_t> seen_;
};

} // namespace

SearchEntries AllEntries(const Catalog& catalog) {
    SearchEntries entries;
    entries.reserve(catalog.size());
    ListedBytes listed;
    // An entry no lookup reaches (a name with control bytes, the second of two equal
    // names) could not be opened from a hit: it is not searched.
    for (std::size_t i = 0; i < catalog.size(); ++i)
        if (!catalog.Unreachable(i) && listed.First(catalog[i].Def)) entries.push_back(&catalog[i]);
    return entries;
}

SearchEntries NarrowedEntries(const Catalog& catalog, std::span<const PageLocation> hits) {
    SearchEntries entries;
    std::unordered_set<std::size_t> listed;
    ListedBytes bytes;
    for (const PageLocation& hit : hits) {
        const std::optional<std::size_t> index = catalog.IndexOf(hit.Url);
        if (index && listed.insert(*index).second && bytes.First(catalog[*index].Def))
            entries.push_back(&catalog[*index]);
    }
    return entries;
}

std::string HitCaption(std::string_view title, std::string_view catalogName) {
    return DisplayText(title.empty() ? catalogName : title);
}

std::string NameBelowRoot(const std::string& name, std::string root) {
    while (!root.empty() && (root.back() == '/' || root.back() == '\\'))
        root.pop_back();
    if (root.empty() || name.size() <= root.size() + 1) return name;
    const char separator = name[root.size()];
    if (separator != '/' && separator != '\\') return name;
    if (Catalog::LookupKey(name.substr(0, root.size())) != Catalog::LookupKey(root)) return name;
    return name.substr(root.size() + 1);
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
                                 const OptionsRecord& options) {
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
    PageTester tester(book, request);

    RunInOrder<PageResult>(
        pages.size(), threads, kWindow,
        [&](std::size_t k, unsigned worker) { return tester.Test(*pages[k], *workers[worker]); },
        [&](std::size_t, PageResult&& page) {
            if (page.failure) {
                result.Outcome = SearchOutcome::Failed;
                result.Failure = std::move(page.failure);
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
