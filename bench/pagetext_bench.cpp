// Page text scanning as the compile and the searcher run it over every page.

#include "core/CaseFold.h"
#include "core/Entities.h"
#include "core/PageText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About 200 KB of markup with a little non-ASCII text, the title near the top and the
// keywords element after it.
std::string MakePage() {
    std::string page = "<html><head><TITLE>Kapitel Über Große Flüsse</TITLE>"
                       "<meta name=\"robots\" content=\"index\">"
                       "<META NAME=\"Keywords\" CONTENT=\"rivers, Flüsse\"></head><body>";
    for (int i = 0; i < 2500; ++i)
        page += "<p class=\"t\">Line " + std::to_string(i) +
                " of text &amp; <b>bold</b> words, Straße und Ärger.</p>\n";
    page += "</body></html>";
    return page;
}

const std::string& Page() {
    // Built once, at the first call, as a function-local static, so later calls and timed
    // iterations reuse the same page instead of rebuilding it.
    static const std::string page = MakePage();
    return page;
}

void BM_FindTextIgnoreCaseSkipTags(benchmark::State& state) {
    // The phrase ends with the last line's number, so any match can only lie near the end of the
    // page.
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::FindText("ÄRGER. LINE 2499", Page(), false, true));
    // Each iteration counts the whole page size, so the reported rate is page bytes per second,
    // wherever the search stops.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Page().size()));
}
BENCHMARK(BM_FindTextIgnoreCaseSkipTags);

void BM_FindTextExact(benchmark::State& state) {
    // "absent" occurs nowhere in the page, so each call scans all of it.
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::FindText("absent", Page(), true, false));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Page().size()));
}
BENCHMARK(BM_FindTextExact);

void BM_PageFacts(benchmark::State& state) {
    // The four calls share one iteration, so the byte rate covers them together over one page
    // size.
    for (auto _ : state) {
        benchmark::DoNotOptimize(fw::ExtractTitle(Page()));
        benchmark::DoNotOptimize(fw::ExtractKeywords(Page()));
        benchmark::DoNotOptimize(fw::HasFrameset(Page()));
        benchmark::DoNotOptimize(fw::HasNoIndex(Page()));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Page().size()));
}
BENCHMARK(BM_PageFacts);

void BM_FoldCase(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::FoldCase(Page()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Page().size()));
}
BENCHMARK(BM_FoldCase);

void BM_DecodeEntities(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::DecodeEntities(Page()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Page().size()));
}
BENCHMARK(BM_DecodeEntities);

} // namespace

BENCHMARK_MAIN();
