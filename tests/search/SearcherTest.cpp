#include "search/Searcher.h"
#include "core/Error.h"
#include "search/EBookPages.h"
#include "search/HitLine.h"

#include "SearchTestBook.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

namespace {

using namespace fw::search;
using namespace fw::search::testbook;

// Text that the coder shrinks, so that a page is stored as a coded item.
std::string Filler() {
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += "<p>filler paragraph number " + std::to_string(i % 4) + "</p>\n";
    return s;
}

std::string PageText(const std::string& title, const std::string& body,
                     const std::string& head = "") {
    return "<html><head><title>" + title + "</title>" + head + "</head><body>" + Filler() + body +
           "</body></html>";
}

class Searcher : public ::testing::Test {
protected:
    Book Write(const std::vector<Page>& pages, const fw::OptionsRecord& options = {}) {
        return WriteBook(dir_ / ("book" + std::to_string(++books_) + ".exe"), pages, options);
    }

    static SearchResult Search(const Book& book, const std::string& text,
                               SearchScope scope = SearchScope::AllText, unsigned threads = 0,
                               const SearchEntries* entries = nullptr, bool lines = false) {
        SearchRequest request = SearchRequest::For(text, scope, book.contents.Options);
        request.Threads = threads;
        request.HitLines = lines;
        const EBookPages pages = EBookPages::Open(book.path);
        return RunSearch(pages, entries ? *entries : AllEntries(book.contents.Catalog), request);
    }

    static std::vector<std::string> Urls(const SearchResult& result) {
        std::vector<std::string> urls;
        for (const SearchHit& hit : result.Hits)
            urls.push_back(hit.Location.Url);
        return urls;
    }

    fw::test::TempDir dir_;
    int books_ = 0;
};

// The phrase rule on whole pages, in the scope that decodes and strips: one page per case.
TEST_F(Searcher, PhraseCasesInPageText) {
    struct Case {
        std::string body, phrase;
        bool hit;
    };
    const Case cases[] = {
        {"a &lt;LT&gt; b", "LT", true},      // escaped brackets stay text
        {"a &lt;LT&gt; b", "<lt>", true},    // and can be searched for
        {"x<y>z", "y", false},               // a bare "<" opens a tag
        {"x<y>z", "xz", true},               // and the text around it joins
        {"plain words", "title", false},     // the <title> tag is no text
        {"con<b>text</b>", "context", true}, // no word splitting
        {"two\nwords", "two words", false},  // no folding of white space
        {"two  words", "two words", false},  //
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1",
         true}, // Greek capitals against small letters
        {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80", true}, // Cyrillic
        {"&Uuml;ber",
         "\xC3\xBC"
         "BER",
         true}, // a decoded letter folds too
        {"Caf&eacute; au lait", "CAFÉ AU", true},
        {"&#60;q&#62;zz", "qzz", false}, // a decoded "<" opens a tag as well
        {"em&#8212;dash",
         "em\xE2\x80\x94"
         "dash",
         true},
        {"a &amp;lt; b", "&lt;", true},     // decoded once only
        {"a <tag and more", "more", false}, // a "<" takes all up to the next ">"
    };
    std::vector<Page> pages;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        pages.push_back({"p" + std::to_string(i) + ".htm", PageText("T", cases[i].body)});
    const Book book = Write(pages);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SearchResult result = Search(book, cases[i].phrase);
        ASSERT_EQ(result.Outcome, SearchOutcome::Completed) << fw::MessageOf(result.Failure);
        const std::string name = NameOf(pages[i].name);
        bool found = false;
        for (const SearchHit& hit : result.Hits)
            found = found || hit.Location.Url == name;
        EXPECT_EQ(found, cases[i].hit) << "[" << cases[i].body << "] [" << cases[i].phrase << "]";
    }
    EXPECT_TRUE(Search(book, "").Hits.empty()); // an empty text never matches
}

TEST_F(Searcher, ScopesTitlesKeywordsAndAllText) {
    const std::string head = "<META NAME=\"Keywords\" CONTENT=\"&lt;kw&gt;, alpha\">";
    const Book book = Write({{"a.htm", PageText("Fish &amp; Chips", "body words", head)}});
    struct Case {
        SearchScope scope;
        std::string phrase;
        bool hit;
    };
    const Case cases[] = {
        {SearchScope::Titles, "fish & chips", true}, // titles are decoded
        {SearchScope::Titles, "body", false},
        {SearchScope::Keywords, "&lt;kw&gt;", true}, // keywords are matched as stored
        {SearchScope::Keywords, "<kw>", false},
        {SearchScope::Keywords, "alpha", true},
        {SearchScope::AllText, "body words", true},
        {SearchScope::AllText, "alpha", false}, // inside a tag
    };
    for (bool optimise : {false, true}) {
        fw::OptionsRecord options;
        options.OptimiseSearching = optimise;
        const Book b =
            Write({{"a.htm", PageText("Fish &amp; Chips", "body words", head)}}, options);
        for (const Case& c : cases) {
            EXPECT_EQ(Search(b, c.phrase, c.scope).Hits.size(), c.hit ? 1u : 0u)
                << c.phrase << " optimise " << optimise;
        }
    }
    EXPECT_EQ(ScopeFromListIndex(0, false), SearchScope::Titles);
    EXPECT_EQ(ScopeFromListIndex(1, false), SearchScope::Keywords);
    EXPECT_EQ(ScopeFromListIndex(1, true), SearchScope::AllText); // keywords entry removed
    EXPECT_EQ(ScopeFromListIndex(2, false), SearchScope::AllText);
}

TEST_F(Searcher, NoIndexPagesAreNeverHits) {
    const std::string robots = "<META name=\"ROBOTS\" content=\"NOINDEX, follow\">";
    for (bool optimise : {false, true}) {
        fw::OptionsRecord options;
        options.OptimiseSearching = optimise;
        const Book book = Write({{"hidden.htm", PageText("secret", "needle", robots)},
                                 {"shown.htm", PageText("open", "needle")}},
                                options);
        for (SearchScope scope : {SearchScope::Titles, SearchScope::AllText}) {
            EXPECT_EQ(Urls(Search(book, scope == SearchScope::Titles ? "e" : "needle", scope)),
                      std::vector<std::string>{NameOf("shown.htm")});
        }
    }
}

// With OptimiseSearching the catalog's values count and titles or keywords searches read
// no page; without it the page's own values count.
TEST_F(Searcher, OptimiseSearchingTakesTheCatalogsValues) {
    const std::vector<Page> pages = {
        {"a.htm", PageText("page title", "text"), "catalog title", "catalog words",
         /*noIndex*/ true, /*frameset*/ false},
        {"b.htm", PageText("other", "text <frameset>"), "second", std::nullopt, false, false},
        {"c.htm", PageText("third", "text"), std::nullopt, std::nullopt, std::nullopt, true, true,
         /*damage*/ true},
    };
    fw::OptionsRecord on;
    on.OptimiseSearching = true;
    const Book fromCatalog = Write(pages, on);
    const Book fromPages = Write(pages);

    // a.htm is NOINDEX in the catalog only; c.htm cannot be expanded.
    EXPECT_EQ(Urls(Search(fromCatalog, "catalog", SearchScope::Titles)),
              std::vector<std::string>{});
    EXPECT_EQ(Urls(Search(fromCatalog, "second", SearchScope::Titles)),
              std::vector<std::string>{NameOf("b.htm")});
    const SearchResult third = Search(fromCatalog, "third", SearchScope::Titles);
    ASSERT_EQ(third.Outcome, SearchOutcome::Completed)
        << fw::MessageOf(third.Failure); // no page was read
    ASSERT_EQ(third.Hits.size(), 1u);
    EXPECT_TRUE(third.Hits[0].Location.IsFrameset); // the catalog's flag
    EXPECT_EQ(third.Hits[0].Caption, "third");

    const SearchResult pageTitles = Search(fromPages, "page title", SearchScope::Titles);
    EXPECT_EQ(pageTitles.Outcome, SearchOutcome::Failed); // c.htm had to be read
    EXPECT_EQ(Urls(pageTitles), std::vector<std::string>{NameOf("a.htm")});
    const SearchResult frames = Search(fromPages, "other", SearchScope::Titles);
    ASSERT_EQ(frames.Hits.size(), 1u);
    EXPECT_TRUE(frames.Hits[0].Location.IsFrameset); // the page's own frameset tag

    // All text always reads the page, whatever the switch says.
    const SearchResult all = Search(fromCatalog, "text", SearchScope::AllText);
    EXPECT_EQ(all.Outcome, SearchOutcome::Failed);
    EXPECT_EQ(Urls(all), std::vector<std::string>{NameOf("b.htm")});
}

TEST_F(Searcher, CaptionsPagesAndProgress) {
    const Book book = Write({
        {"style.css", "needle"},
        {"a.htm", PageText("&lt;b&gt; &amp; more&#8212;", "needle")},
        {"b.shtml", PageText("server page", "needle")}, // not a page
        {"c.HTML", "needle without a title"},
        {"d.htm", PageText("plain", "needle"), std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, /*coded*/ false},
    });
    std::vector<int> started, progress;
    std::vector<std::string> hitsAsFound;
    SearchEvents events;
    events.Started = [&](int n) { started.push_back(n); };
    events.Progress = [&](int n) { progress.push_back(n); };
    events.Hit = [&](const SearchHit& hit) { hitsAsFound.push_back(hit.Location.Url); };
    const EBookPages pages = EBookPages::Open(book.path);
    const SearchResult result =
        RunSearch(pages, AllEntries(book.contents.Catalog),
                  SearchRequest::For("needle", SearchScope::AllText, {}), events);
    ASSERT_EQ(result.Outcome, SearchOutcome::Completed);
    EXPECT_EQ(started, std::vector<int>{3});
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(result.Hits.size(), 3u);
    EXPECT_EQ(hitsAsFound, Urls(result));
    EXPECT_EQ(result.Hits[0].Caption, "<b> & more\xE2\x80\x94");
    EXPECT_EQ(result.Hits[1].Caption, NameOf("c.HTML")); // no title: the catalog name
    EXPECT_EQ(result.Hits[2].Location.Url, NameOf("d.htm"));
    EXPECT_FALSE(result.Hits[0].Location.IsFrameset);

    // A list without pages: nothing to do, and no hits.
    const Book none = Write({{"a.css", "needle"}});
    std::vector<int> noneStarted;
    events.Started = [&](int n) { noneStarted.push_back(n); };
    const SearchResult empty =
        RunSearch(EBookPages::Open(none.path), AllEntries(none.contents.Catalog),
                  SearchRequest::For("needle", SearchScope::AllText, {}), events);
    EXPECT_EQ(noneStarted, std::vector<int>{0});
    EXPECT_EQ(empty.Outcome, SearchOutcome::Completed);
    EXPECT_TRUE(empty.Hits.empty());
}

TEST_F(Searcher, SortSearchOrdersHitsByCaption) {
    std::vector<Page> pages = {
        {"1.htm", PageText("beta", "x")},
        {"2.htm", PageText("Alpha", "x")},
        {"3.htm", PageText("gamma", "x")},
        {"4.htm", PageText("alpha", "x")},
    };
    const Book unsorted = Write(pages);
    fw::OptionsRecord sorted;
    sorted.SortSearch = true;
    const Book sortedBook = Write(pages, sorted);
    const auto captions = [](const SearchResult& r) {
        std::vector<std::string> out;
        for (const SearchHit& hit : r.Hits)
            out.push_back(hit.Caption);
        return out;
    };
    EXPECT_EQ(captions(Search(unsorted, "x")),
              (std::vector<std::string>{"beta", "Alpha", "gamma", "alpha"}));
    EXPECT_EQ(captions(Search(sortedBook, "x")),
              (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma"}));
}

TEST_F(Searcher, NarrowingGivesTheIntersectionInTheEarlierOrder) {
    std::vector<Page> pages;
    for (int i = 0; i < 30; ++i) {
        std::string body;
        if (i % 2 == 0) body += " cat ";
        if (i % 3 == 0) body += " dog ";
        pages.push_back(
            {"p" + std::to_string(i) + ".htm", PageText("page " + std::to_string(i), body)});
    }
    fw::OptionsRecord sorted;
    sorted.SortSearch = true; // the earlier hits' order is not the catalog's
    const Book book = Write(pages, sorted);
    const SearchResult cats = Search(book, "cat");
    const SearchResult dogs = Search(book, "dog");

    std::vector<fw::PageLocation> earlier;
    for (const SearchHit& hit : cats.Hits)
        earlier.push_back(hit.Location);
    // Letter case and separators do not matter; unknown and repeated locations drop out.
    earlier.push_back({"/nowhere/x.htm", false});
    earlier.push_back({"\\HOME\\ANN\\SITE\\P0.HTM", false});
    const SearchEntries narrowed = NarrowedEntries(book.contents.Catalog, earlier);
    ASSERT_EQ(narrowed.size(), cats.Hits.size());
    for (std::size_t i = 0; i < narrowed.size(); ++i)
        EXPECT_EQ(narrowed[i]->Name, cats.Hits[i].Location.Url);

    fw::OptionsRecord unsortedOptions;
    SearchRequest request = SearchRequest::For("dog", SearchScope::AllText, unsortedOptions);
    const SearchResult both = RunSearch(EBookPages::Open(book.path), narrowed, request);
    std::vector<std::string> expected;
    for (const SearchHit& cat : cats.Hits)
        for (const SearchHit& dog : dogs.Hits)
            if (cat.Location.Url == dog.Location.Url) expected.push_back(cat.Location.Url);
    EXPECT_EQ(Urls(both), expected);
    EXPECT_EQ(expected.size(), 5u); // 0, 6, 12, 18, 24

    EXPECT_TRUE(NarrowedEntries(book.contents.Catalog, {}).empty());
}

// Large pages are expanded in pieces when the catalog supplies the rest, and the expansion
// stops at the first match; the hits are those of whole pages.
TEST_F(Searcher, PagesInPiecesGiveTheHitsOfWholePages) {
    std::vector<Page> pages;
    for (int i = 0; i < 80; ++i) {
        std::string body;
        for (int k = 0; k < 600; ++k)
            body += "<span>word " + std::to_string((i * 7 + k) % 1000) + "</span> ";
        if (i % 4 == 0) body = "early " + body;
        if (i % 5 == 0) body += " late";
        if (i == 33) body += std::string(1, '\0') + " late after a zero byte";
        pages.push_back(
            {"p" + std::to_string(i) + ".htm", PageText("t" + std::to_string(i), body)});
    }
    fw::OptionsRecord optimise;
    optimise.OptimiseSearching = true;
    const Book inPieces = Write(pages, optimise);
    const Book whole = Write(pages);
    for (const char* phrase : {"early", "late", "word 999</", "word 17 word", "absent"}) {
        const SearchResult a = Search(inPieces, phrase, SearchScope::AllText, 2);
        const SearchResult b = Search(whole, phrase, SearchScope::AllText, 2);
        EXPECT_EQ(a.Outcome, SearchOutcome::Completed) << fw::MessageOf(a.Failure);
        EXPECT_EQ(a.Hits, b.Hits) << phrase;
    }
    EXPECT_EQ(Search(inPieces, "early", SearchScope::AllText).Hits.size(), 20u);
    EXPECT_EQ(Search(inPieces, "late", SearchScope::AllText).Hits.size(), 16u);

    // A page is read only as far as the test needs: damage behind the first match goes
    // unseen when the catalog supplies the rest, and ends the search when the page must be
    // read to its end.
    std::vector<Page> damaged(3, pages[0]);
    for (std::size_t i = 0; i < damaged.size(); ++i)
        damaged[i].name = "d" + std::to_string(i) + ".htm";
    damaged[1].damage = true;
    const SearchResult quick = Search(Write(damaged, optimise), "early", SearchScope::AllText, 1);
    EXPECT_EQ(quick.Outcome, SearchOutcome::Completed) << fw::MessageOf(quick.Failure);
    EXPECT_EQ(quick.Hits.size(), 3u);
    const SearchResult full = Search(Write(damaged), "early", SearchScope::AllText, 1);
    EXPECT_EQ(full.Outcome, SearchOutcome::Failed);
    EXPECT_EQ(Urls(full), std::vector<std::string>{NameOf("d0.htm")});
}

// A page larger than a search expands whole is read, expanded and tested in pieces, never
// held whole: its hits are those the same page gives without the bulk, in every scope,
// with the catalog's values or the page's own (title, NOINDEX and frameset from its top,
// its end, or cut across the pieces).
TEST_F(Searcher, LargePagesInPiecesGiveTheHitsOfSmallOnes) {
    std::string bulk;
    for (int n = 0; bulk.size() < (9u << 19); ++n) // 4.5 MiB
        bulk += "<p class=\"b\">Bulk paragraph " + std::to_string(n % 5000) +
                " &amp; \xE4\xB8\xAD\xE6\x96\x87 text</p>\n";
    const std::string robots = "<meta name=\"ROBOTS\" content=\"NOINDEX\">";
    const std::string keywords = "<META NAME=\"Keywords\" CONTENT=\"alpha, Beta\">";
    auto pages = [&](const std::string& middle) {
        return std::vector<Page>{
            {"top.htm", PageText("Top title", middle + "needle at the end", keywords)},
            {"late.htm", "<html><head></head><body>" + middle +
                             "<title>Late title</title><b>Nee</b>dle</body></html>"},
            {"hidden.htm", PageText("Hidden", middle + "needle", robots)},
            {"hidden-late.htm", PageText("Hidden late", middle + robots + "needle")},
            {"frames.htm", "<title>Frames</title>" + middle + "<FRAMESET cols=2>needle"},
            {"zero.htm", PageText("Zero", middle + std::string(1, '\0') + "needle")},
            {"none.htm", PageText("None", middle + "hay")},
        };
    };
    fw::OptionsRecord optimise;
    optimise.OptimiseSearching = true;
    std::vector<Book> larges;
    for (const fw::OptionsRecord& options : {fw::OptionsRecord{}, optimise}) {
        const Book small = Write(pages(""), options);
        const Book& large = larges.emplace_back(Write(pages(bulk), options));
        struct Case {
            const char* phrase;
            SearchScope scope;
        } cases[] = {
            {"needle", SearchScope::AllText}, {"NEEDLE AT THE", SearchScope::AllText},
            {"title", SearchScope::Titles},   {"hidden", SearchScope::Titles},
            {"beta", SearchScope::Keywords},  {"bulk paragraph", SearchScope::Titles},
        };
        for (const Case& c : cases) {
            const SearchResult a = Search(large, c.phrase, c.scope, 2);
            const SearchResult b = Search(small, c.phrase, c.scope, 2);
            EXPECT_EQ(a.Outcome, SearchOutcome::Completed) << fw::MessageOf(a.Failure);
            EXPECT_EQ(a.Hits, b.Hits)
                << c.phrase << (options.OptimiseSearching ? " (catalog)" : "");
        }
        // The bulk itself is found, once per page that holds it and is no NOINDEX page.
        EXPECT_EQ(Search(large, "Bulk paragraph 4999 &", SearchScope::AllText, 2).Hits.size(), 5u);
    }
    const SearchResult some = Search(larges[0], "needle", SearchScope::AllText, 1);
    EXPECT_EQ(Urls(some), (std::vector<std::string>{NameOf("top.htm"), NameOf("late.htm"),
                                                    NameOf("frames.htm")}));
    ASSERT_EQ(some.Hits.size(), 3u);
    EXPECT_EQ(some.Hits[1].Caption, "Late title");
    EXPECT_TRUE(some.Hits[2].Location.IsFrameset);

    // A large page damaged at its end ends a search that reads it to its end.
    std::vector<Page> damaged = pages(bulk);
    damaged[6].damage = true;
    const SearchResult failed = Search(Write(damaged), "needle", SearchScope::AllText, 1);
    EXPECT_EQ(failed.Outcome, SearchOutcome::Failed);
}

// Each hit carries the line around its match, made on whichever road the page took: whole,
// in pieces up to the match, in pieces to its end, or expanded for the line alone when the
// catalog gave the title. The line of a page that is not held whole comes from the start of
// its text (a match further on gives the start).
TEST_F(Searcher, HitsCarryTheLineAroundTheirMatch) {
    std::string bulk;
    while (bulk.size() < (9u << 19)) // 4.5 MiB, more than a page expanded whole
        bulk += "<p>bulk text of no interest</p>\n";
    const std::string small = PageText("Small", "words before the <b>needle</b> and after");
    const std::string gbk = "<meta charset=\"gbk\"><title>G</title>\xD6\xD0\xCE\xC4 needle";
    const std::string titled = PageText("Title words", "the body text");
    std::vector<Page> pages = {
        {"small.htm", small},
        {"early.htm", PageText("Early", "needle early " + bulk)},
        {"late.htm", PageText("Late", bulk + " needle late")},
        {"gbk.htm", gbk},
        {"titled.htm", titled},
        {"damaged.htm", PageText("Title words too", "body")},
    };
    pages.back().damage = true;
    fw::OptionsRecord optimise;
    optimise.OptimiseSearching = true;
    for (const fw::OptionsRecord& options : {fw::OptionsRecord{}, optimise}) {
        SCOPED_TRACE(options.OptimiseSearching ? "from the catalog" : "from the pages");
        const Book book = Write(pages, options);
        const SearchResult all =
            Search(book, "needle", SearchScope::AllText, 2, nullptr, /*lines=*/true);
        ASSERT_EQ(Urls(all), (std::vector<std::string>{NameOf("small.htm"), NameOf("early.htm"),
                                                       NameOf("late.htm"), NameOf("gbk.htm")}));
        EXPECT_EQ(all.Hits[0].Line, PageHitLine(small, "needle"));
        EXPECT_NE(all.Hits[0].Line.find("words before the needle and after"), std::string::npos);
        EXPECT_NE(all.Hits[1].Line.find("needle early bulk text"), std::string::npos)
            << all.Hits[1].Line;
        EXPECT_EQ(all.Hits[2].Line.rfind("Late filler paragraph number 0", 0), 0u)
            << all.Hits[2].Line;
        EXPECT_LE(all.Hits[2].Line.size(), 200u);
        EXPECT_EQ(all.Hits[3].Line, "G \xE4\xB8\xAD\xE6\x96\x87 needle"); // made UTF-8
        // Titles: the line is the page's; one that cannot be read has none, and the search
        // goes on when the catalog gave what it tests.
        const SearchResult titles =
            Search(book, "title words", SearchScope::Titles, 1, nullptr, /*lines=*/true);
        if (options.OptimiseSearching) {
            ASSERT_EQ(titles.Outcome, SearchOutcome::Completed) << fw::MessageOf(titles.Failure);
            ASSERT_EQ(titles.Hits.size(), 2u);
            EXPECT_EQ(titles.Hits[1].Line, "");
        } else {
            EXPECT_EQ(titles.Outcome, SearchOutcome::Failed);
        }
        ASSERT_GE(titles.Hits.size(), 1u);
        EXPECT_EQ(titles.Hits[0].Line, PageHitLine(titled, "title words"));
        // Not asked for: no line.
        for (const SearchHit& hit : Search(book, "needle", SearchScope::AllText, 2).Hits)
            EXPECT_EQ(hit.Line, "");
    }
}

TEST_F(Searcher, ThreadsChangeNothing) {
    std::vector<Page> pages;
    for (int i = 0; i < 60; ++i)
        pages.push_back({"p" + std::to_string(i) + ".htm",
                         PageText("t" + std::to_string(i), i % 7 == 3 ? "needle" : "hay")});
    const Book book = Write(pages);
    const SearchResult one = Search(book, "needle", SearchScope::AllText, 1);
    ASSERT_EQ(one.Hits.size(), 9u);
    for (unsigned threads : {2u, 3u, 8u}) {
        const SearchResult many = Search(book, "needle", SearchScope::AllText, threads);
        EXPECT_EQ(many.Hits, one.Hits) << threads;
        EXPECT_EQ(many.PagesDone, 60);
    }
}

// A stop keeps the hits of every page tested before it, in order, and nothing after.
TEST_F(Searcher, CancellingKeepsTheHitsFoundSoFar) {
    std::vector<Page> pages;
    for (int i = 0; i < 200; ++i)
        pages.push_back({"p" + std::to_string(1000 + i) + ".htm",
                         PageText(std::string(1, char('z' - i % 26)), i % 3 ? "needle" : "hay")});
    for (bool sort : {false, true}) {
        fw::OptionsRecord options;
        options.SortSearch = sort;
        const Book book = Write(pages, options);
        const SearchResult full = Search(book, "needle", SearchScope::AllText, 1);
        for (unsigned threads : {1u, 4u}) {
            std::stop_source stop;
            SearchEvents events;
            events.Progress = [&](int done) {
                if (done == 50) stop.request_stop();
            };
            std::vector<std::string> asFound;
            events.Hit = [&](const SearchHit& hit) { asFound.push_back(hit.Location.Url); };
            SearchRequest request = SearchRequest::For("needle", SearchScope::AllText, options);
            request.Threads = threads;
            const SearchResult cut =
                RunSearch(EBookPages::Open(book.path), AllEntries(book.contents.Catalog), request,
                          events, stop.get_token());
            EXPECT_EQ(cut.Outcome, SearchOutcome::Cancelled);
            // The pages already claimed by other threads are finished, no more.
            EXPECT_GE(cut.PagesDone, 50);
            EXPECT_LE(cut.PagesDone, 50 + 64);
            // Exactly the hits among the pages done, in catalog order as found...
            std::vector<std::string> expected;
            for (int i = 0; i < cut.PagesDone; ++i)
                if (i % 3) expected.push_back(NameOf(pages[std::size_t(i)].name));
            EXPECT_EQ(asFound, expected);
            // ...and in the result, sorted at the end when the eBook asks for it.
            std::vector<SearchHit> kept;
            for (const SearchHit& hit : full.Hits) {
                for (const std::string& url : expected)
                    if (hit.Location.Url == url) kept.push_back(hit);
            }
            EXPECT_EQ(cut.Hits, kept);
        }
    }
}

// A page that cannot be expanded ends the search there: the pages before it count, those
// after it do not, even when other threads tested them already.
TEST_F(Searcher, DamagedPageEndsTheSearchInOrder) {
    std::vector<Page> pages;
    for (int i = 0; i < 40; ++i)
        pages.push_back({"p" + std::to_string(10 + i) + ".htm", PageText("t", "needle")});
    pages[17].damage = true;
    const Book book = Write(pages);
    for (unsigned threads : {1u, 4u}) {
        std::vector<std::string> asFound;
        std::vector<int> progress;
        SearchEvents events;
        events.Hit = [&](const SearchHit& hit) { asFound.push_back(hit.Location.Url); };
        events.Progress = [&](int done) { progress.push_back(done); };
        SearchRequest request = SearchRequest::For("needle", SearchScope::AllText, {});
        request.Threads = threads;
        const SearchResult result = RunSearch(EBookPages::Open(book.path),
                                              AllEntries(book.contents.Catalog), request, events);
        EXPECT_EQ(result.Outcome, SearchOutcome::Failed);
        EXPECT_EQ(result.PagesDone, 17);
        EXPECT_EQ(asFound.size(), 17u);
        EXPECT_EQ(Urls(result), asFound);
        EXPECT_EQ(progress.back(), 17);
        // The failure itself crosses to the caller: the reader's error, which names the
        // eBook and the stored file.
        const std::string message = fw::MessageOf(result.Failure);
        EXPECT_NE(message.find(book.path), std::string::npos) << message;
        EXPECT_NE(message.find(NameOf("p27.htm")), std::string::npos) << message;
        EXPECT_NE(message.find("checksum"), std::string::npos) << message;
        EXPECT_THROW(std::rethrow_exception(result.Failure), fw::FormatError);
    }
}

// Stored bytes that do not lie inside the file (the file became shorter than its catalog
// says) are reported, not read.
TEST_F(Searcher, StoredBytesOutsideTheFile) {
    const Book book = Write({{"a.htm", PageText("t", "needle")}});
    fw::CatalogEntry entry = book.contents.Catalog[0];
    entry.Def.StoredSize += 1 << 20;
    fw::compress::ItemCoder compressor;
    const EBookPages pages = EBookPages::Open(book.path);
    try {
        pages.Expand(entry, compressor);
        FAIL() << "no error";
    } catch (const fw::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("runs past the end of the file"), std::string::npos)
            << e.what();
    }
    // Read in pieces, the stored bytes are read as far as the expansion needs: the fault
    // shows when the read meets the end of the file.
    try {
        pages.ExpandPieces(entry, compressor, [](std::span<const std::uint8_t>) { return true; });
        FAIL() << "no error";
    } catch (const fw::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("runs past the end of the file"), std::string::npos)
            << e.what();
    }
}

// Entries no lookup reaches could not be opened from a hit: they are not searched.
TEST(SearchEntriesOfACatalog, LeaveOutNamesNoLookupReaches) {
    fw::Catalog catalog;
    catalog.Add("/site/a.htm", {});
    catalog.Add("/site/b\x01.htm", {});
    catalog.Add("/SITE/A.HTM", {});
    catalog.Add("/site/c.htm", {});
    std::vector<std::string> names;
    for (const fw::CatalogEntry* entry : AllEntries(catalog))
        names.push_back(entry->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"/site/a.htm", "/site/c.htm"}));
}

} // namespace
