// Loading a large eBook catalog and looking names up in it.
#include "core/ByteWriter.h"
#include "core/EBookFile.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Chapter folders repeat every 100 entries, so i = 1234 gives chapter34 and page1234.htm, and many
// entries share a folder.
std::string Name(int i) {
    return "/home/ann/site/chapter" + std::to_string(i % 100) + "/page" + std::to_string(i) +
           ".htm";
}

// Each entry's FileOffset is the writer's position just before its 8 zero bytes, so every entry
// points past the 1024 leading filler bytes. The catalog is written only after all entry data.
std::vector<uint8_t> MakeEBook(int entries) {
    std::vector<uint8_t> bytes(1024, 'D');
    fw::ByteWriter out(bytes, "bench.exe");
    fw::EBookContents c;
    for (int i = 0; i < entries; ++i) {
        fw::StoredFileEntry def;
        def.FileOffset = int32_t(out.position());
        def.StoredSize = 8;
        def.Title = "Page " + std::to_string(i);
        out.WriteZeros(8);
        c.Catalog.Add(Name(i), def);
    }
    fw::WriteEBookCatalog(out, c);
    return bytes;
}

// A fresh ByteReader each iteration makes every load start from the same bytes; items processed
// counts catalog entries loaded.
void BM_LoadEBook(benchmark::State& state) {
    const auto bytes = MakeEBook(int(state.range(0)));
    for (auto _ : state) {
        fw::ByteReader in(bytes, "bench.exe");
        benchmark::DoNotOptimize(fw::LoadEBook(in));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadEBook)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The queries are built before timing starts. i * 7 % range spreads them over the catalog: with
// range 1000, query 3 names entry 21.
void BM_CatalogFind(benchmark::State& state) {
    const auto bytes = MakeEBook(int(state.range(0)));
    fw::ByteReader in(bytes, "bench.exe");
    const auto book = fw::LoadEBook(in);
    // Looked up as a browser asks: other case, other separators.
    std::vector<std::string> queries;
    for (int i = 0; i < 1000; ++i) {
        std::string q = Name(i * 7 % int(state.range(0)));
        // The cast to unsigned char keeps std::toupper defined for bytes above 127.
        for (char& ch : q)
            ch = ch == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(ch)));
        queries.push_back(q);
    }
    // Cycles through the 1000 queries in order, wrapping by modulo.
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(book.Catalog.Find(queries[i++ % queries.size()]));
}
BENCHMARK(BM_CatalogFind)->Arg(1000)->Arg(20000);

} // namespace

BENCHMARK_MAIN();
