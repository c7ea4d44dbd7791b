// The keyword index of the explorer bar: built from a catalog of pages with keywords, and
// narrowed by the filter as the reader types (each key press runs one Matching).
#include "core/Catalog.h"
#include "reader/KeywordIndex.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// `pages` pages of 5 keywords each, drawn from `pages` distinct words (most keywords are
// shared by several pages, as in real documentation).
fw::Catalog KeywordCatalog(int pages) {
    fw::Catalog catalog;
    for (int i = 0; i < pages; ++i) {
        fw::StoredFileEntry def;
        def.FileOffset = i * 16;
        def.StoredSize = 16;
        def.Title = "Page " + std::to_string(i);
        for (int k = 0; k < 5; ++k)
            def.Keywords += "Topic " + std::to_string((i * 7 + k * 131) % pages) + " setting, ";
        catalog.Add("/site/p" + std::to_string(i) + ".htm", def);
    }
    return catalog;
}

bool ByBytes(const std::string& a, const std::string& b) {
    return a < b;
}

void BM_BuildIndex(benchmark::State& state) {
    const fw::Catalog catalog = KeywordCatalog(int(state.range(0)));
    fw::reader::KeywordIndex index;
    for (auto _ : state) {
        index.Build(catalog, ByBytes);
        benchmark::DoNotOptimize(index.size());
    }
    state.counters["keywords"] = double(index.size());
}
BENCHMARK(BM_BuildIndex)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FilterKeystroke(benchmark::State& state) {
    const fw::Catalog catalog = KeywordCatalog(int(state.range(0)));
    fw::reader::KeywordIndex index;
    index.Build(catalog, ByBytes);
    const char* typed[] = {"t", "to", "top", "topic 1", "topic 12", "TOPIC 123 S"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.Matching(typed[i++ % std::size(typed)]));
    }
    state.counters["keywords"] = double(index.size());
}
BENCHMARK(BM_FilterKeystroke)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
