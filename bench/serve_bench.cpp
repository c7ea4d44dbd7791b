// Serving a real site through the content server, without a window: the HTML
// documentation of Debian's python3.11-doc (about 1,000 files) compiled once into an
// eBook at start, then every page and picture requested in catalog order, from the eBook
// and, for comparison in the same run, from the folder on disk through the authoring
// path. Reports requests per second and latency percentiles for read-ahead cache hits
// and misses; the summary at the end gives the eBook-to-disk ratio for pages. The main
// figure is with a hot page cache; a second scenario drops the files and the eBook from
// the page cache before each round ("cold").
//
// FW_SERVE_BENCH_SITE names another site folder.

#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "core/ByteWriter.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"
#include "core/PathOps.h"
#include "core/ReadAheadCache.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace fw;
using namespace fw::content;
using Clock = std::chrono::steady_clock;

namespace {

const char* SiteFolder() {
    const char* site = std::getenv("FW_SERVE_BENCH_SITE");
    return site && *site ? site : "/usr/share/doc/python3.11/html";
}

bool IsPicture(std::string_view name) {
    std::string ext = FoldCase(FileExtension(name));
    return ext == ".png" || ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".svg";
}

std::string BenchMime(const std::string& fileName) {
    static const std::map<std::string, std::string> types = {
        {".htm", "text/html"},      {".html", "text/html"}, {".css", "text/css"},
        {".js", "text/javascript"}, {".png", "image/png"},  {".svg", "image/svg+xml"},
        {".gif", "image/gif"},      {".jpg", "image/jpeg"}, {".txt", "text/plain"}};
    auto it = types.find(FoldCase(FileExtension(fileName)));
    return it == types.end() ? std::string() : it->second;
}

// The compiled site, made once.
struct Site {
    std::string root;      // the source folder
    std::string folder;    // private folder holding the eBook
    std::string ebookPath; // the eBook
    std::shared_ptr<const Catalog> catalog;
    std::vector<std::string> served; // paths of pages and pictures, in catalog order
    size_t files = 0, sourceBytes = 0, storedBytes = 0;
    double compileSeconds = 0;

    ~Site() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

// Files of a folder in listing order; a subfolder is walked when it is met. Names that
// begin with "." are hidden.
void Walk(const fs::path& dir, std::vector<fs::path>& out) {
    std::vector<fs::directory_entry> entries(fs::directory_iterator(dir), {});
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& e : entries) {
        if (e.path().filename().string().starts_with('.')) continue;
        std::error_code ec;
        if (e.is_directory(ec))
            Walk(e.path(), out);
        else if (e.is_regular_file(ec)) // symbolic links followed
            out.push_back(e.path());
    }
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const Site& TheSite() {
    static Site* site = [] {
        auto* s = new Site;
        s->root = SiteFolder();
        if (!fs::is_directory(s->root))
            throw std::runtime_error(s->root + " is missing (install python3.11-doc)");
        std::string templ = (fs::temp_directory_path() / "fwservebench-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        s->folder = templ;
        s->ebookPath = s->folder + "/python-doc.fwb";

        Clock::time_point start = Clock::now();
        std::vector<fs::path> paths;
        Walk(s->root, paths);
        std::FILE* file = std::fopen(s->ebookPath.c_str(), "wb");
        if (!file) throw std::runtime_error("cannot create " + s->ebookPath);
        ByteWriter out(file, s->ebookPath);
        out.WriteText("driver stand-in\n");
        Catalog catalog;
        compress::ItemCoder coder;
        std::vector<uint8_t> stored;
        for (const fs::path& p : paths) {
            std::vector<uint8_t> bytes = ReadAll(p);
            StoredFileEntry def;
            def.FileOffset = ToFileOffset(out.position(), p.string());
            stored.clear();
            if (ShouldCompress(p.string())) {
                coder.CompressBytes(bytes, stored, compress::kMethodLh5);
                out.WriteBytes(stored);
                def.StoredSize = static_cast<int32_t>(stored.size());
            } else {
                out.WriteBytes(bytes);
                def.StoredSize = static_cast<int32_t>(bytes.size());
                def.Uncompressed = true;
            }
            catalog.Add(FoldCase(p.string()), def);
            s->sourceBytes += bytes.size();
            s->storedBytes += static_cast<size_t>(def.StoredSize);
            if (IsPage(p.string()) || IsPicture(p.string())) s->served.push_back(p.string());
        }
        EBookTail tail;
        tail.HomePage = "index.html";
        tail.SourceRoot = s->root;
        WriteEBookCatalog(out, catalog, tail, {}, OptionsRecord{}, EBookIdBytes{});
        out.Flush();
        // Written back now, so that the cold scenario can drop its pages (dirty pages stay).
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
        s->compileSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        s->files = paths.size();
        s->catalog = std::make_shared<const Catalog>(LoadEBook(s->ebookPath).Catalog);
        return s;
    }();
    return *site;
}

struct Latencies {
    std::vector<double> all, hits, misses, pages; // microseconds
    double seconds = 0;
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

std::map<std::string, Latencies>& Results() {
    static std::map<std::string, Latencies> results;
    return results;
}

void Report(benchmark::State& state, const std::string& name, const Latencies& l) {
    state.counters["requests"] = static_cast<double>(l.all.size());
    state.counters["req_per_s"] = static_cast<double>(l.all.size()) / l.seconds;
    state.counters["p50_us"] = Percentile(l.all, 0.50);
    state.counters["p99_us"] = Percentile(l.all, 0.99);
    state.counters["page_mean_us"] = Mean(l.pages);
    if (!l.hits.empty() || !l.misses.empty()) {
        state.counters["hits"] = static_cast<double>(l.hits.size());
        state.counters["hit_p50_us"] = Percentile(l.hits, 0.50);
        state.counters["hit_p99_us"] = Percentile(l.hits, 0.99);
        state.counters["misses"] = static_cast<double>(l.misses.size());
        state.counters["miss_p50_us"] = Percentile(l.misses, 0.50);
        state.counters["miss_p99_us"] = Percentile(l.misses, 0.99);
    }
    Results()[name] = l;
}

void ServeEBook(ContentServer& server, ReadAheadCache& cache, const Site& site) {
    EBookSource source;
    source.file = ReadOnlyFile::Open(site.ebookPath);
    source.catalog = site.catalog;
    source.sourceRoot = site.root;
    source.ebookFolder = site.folder;
    source.cache = &cache;
    server.ServeEBook(std::move(source));
    server.SetCurrentDocument(site.root + "/index.html");
    server.SetMimeTypeLookup(BenchMime);
}

// One request, timed; fails the benchmark when the file is not served whole.
double TimedServe(benchmark::State& state, const ContentServer& server, const std::string& url) {
    Clock::time_point t0 = Clock::now();
    ServeResult r = server.Serve(url);
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(r.data.data());
    if (r.status != ServeStatus::Ok || r.mimeType.empty())
        state.SkipWithError(("not served: " + url + " " + r.error).c_str());
    return us;
}

// Every page and picture in catalog order with a fresh default cache (8 slots of
// 128 KiB): the mix a reader's walk through the site gives.
void EBookRound(benchmark::State& state, const Site& site, Latencies& l) {
    ReadAheadCache cache;
    cache.Configure(8, 131072);
    ContentServer server;
    ServeEBook(server, cache, site);
    Clock::time_point start = Clock::now();
    for (const std::string& path : site.served) {
        int64_t missesBefore = cache.Misses();
        double us = TimedServe(state, server, MakeContentUrl(path));
        l.all.push_back(us);
        (cache.Misses() > missesBefore ? l.misses : l.hits).push_back(us);
        if (IsPage(path)) l.pages.push_back(us);
    }
    l.seconds += std::chrono::duration<double>(Clock::now() - start).count();
}

// The same requests from the uncompressed folder on disk, through the authoring path.
void DiskRound(benchmark::State& state, const Site& site, Latencies& l) {
    ContentServer server; // authoring mode: files come from disk
    server.SetCurrentDocument(site.root + "/index.html");
    server.SetMimeTypeLookup(BenchMime);
    Clock::time_point start = Clock::now();
    for (const std::string& path : site.served) {
        double us = TimedServe(state, server, MakeContentUrl(path));
        l.all.push_back(us);
        if (IsPage(path)) l.pages.push_back(us);
    }
    l.seconds += std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_EBook_CatalogOrder(benchmark::State& state) {
    const Site& site = TheSite();
    Latencies l;
    for (auto _ : state)
        EBookRound(state, site, l);
    Report(state, "ebook", l);
    state.counters["files"] = static_cast<double>(site.files);
    state.counters["compile_s"] = site.compileSeconds;
    state.counters["stored_MB"] = static_cast<double>(site.storedBytes) / 1e6;
    state.counters["source_MB"] = static_cast<double>(site.sourceBytes) / 1e6;
}

void BM_Disk_Authoring(benchmark::State& state) {
    const Site& site = TheSite();
    Latencies l;
    for (auto _ : state)
        DiskRound(state, site, l);
    Report(state, "disk", l);
}

// Cold page cache: before each round the served files and the eBook are dropped from the
// page cache (posix_fadvise DONTNEED, which needs no privileges), so every file and every
// read-ahead slot comes from the disk. `resident_pct` is the share of the eBook's pages
// still in memory right after the drop (mincore), which tells whether the drop worked.
int Drop(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    return error;
}

double ResidentPercent(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    double percent = -1;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            const long page = ::sysconf(_SC_PAGESIZE);
            std::vector<unsigned char> in((static_cast<size_t>(st.st_size) + page - 1) / page);
            if (::mincore(map, static_cast<size_t>(st.st_size), in.data()) == 0) {
                size_t resident = 0;
                for (unsigned char b : in)
                    resident += b & 1;
                percent = 100.0 * static_cast<double>(resident) / static_cast<double>(in.size());
            }
            ::munmap(map, static_cast<size_t>(st.st_size));
        }
    }
    ::close(fd);
    return percent;
}

// Drops every served file and the eBook; returns the eBook's resident share afterwards.
double DropAll(benchmark::State& state, const Site& site) {
    for (const std::string& path : site.served) {
        if (int error = Drop(path))
            state.SkipWithError(
                ("posix_fadvise failed: " + path + ": " + std::strerror(error)).c_str());
    }
    if (int error = Drop(site.ebookPath))
        state.SkipWithError(("posix_fadvise failed: " + std::string(std::strerror(error))).c_str());
    return ResidentPercent(site.ebookPath);
}

// Rounds of `round` (DiskRound or EBookRound), each after the drop.
void ColdRounds(benchmark::State& state, const char* name,
                void (*round)(benchmark::State&, const Site&, Latencies&)) {
    const Site& site = TheSite();
    Latencies l;
    double resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resident = std::max(resident, DropAll(state, site));
        state.ResumeTiming();
        round(state, site, l);
    }
    Report(state, name, l);
    state.counters["resident_pct"] = resident;
}

void BM_Disk_Cold(benchmark::State& state) {
    ColdRounds(state, "disk-cold", DiskRound);
}

void BM_EBook_Cold(benchmark::State& state) {
    ColdRounds(state, "ebook-cold", EBookRound);
}

// Each request made twice; the second one is timed: a coded file comes from the
// expanded-file cache, a file stored unchanged from its read-ahead slot (or, larger than
// a slot, from the file again).
void BM_EBook_Repeated(benchmark::State& state) {
    const Site& site = TheSite();
    Latencies l;
    size_t expandedHits = 0;
    for (auto _ : state) {
        ReadAheadCache cache;
        cache.Configure(8, 131072);
        ContentServer server;
        ServeEBook(server, cache, site);
        const size_t hitsBefore = server.Statistics().expandedHits;
        for (const std::string& path : site.served) {
            const std::string url = MakeContentUrl(path);
            benchmark::DoNotOptimize(server.Serve(url).data.data());
            int64_t missesBefore = cache.Misses();
            Clock::time_point start = Clock::now();
            double us = TimedServe(state, server, url);
            l.seconds += std::chrono::duration<double>(Clock::now() - start).count();
            l.all.push_back(us);
            (cache.Misses() > missesBefore ? l.misses : l.hits).push_back(us);
            if (IsPage(path)) l.pages.push_back(us);
        }
        expandedHits += server.Statistics().expandedHits - hitsBefore;
    }
    Report(state, "ebook-repeated", l);
    state.counters["expanded_hits"] = static_cast<double>(expandedHits);
}

// The floor of the eBook path: only the expansion of each coded page and picture
// (ItemCoder::ExpandShared, as the server expands, on its stored bytes read beforehand),
// no lookup, no fetch.
void BM_ExpandOnly(benchmark::State& state) {
    const Site& site = TheSite();
    std::vector<std::pair<bool, std::vector<uint8_t>>> items; // (page, stored bytes)
    for (const std::string& path : site.served) {
        const StoredFileEntry& def = (*site.catalog)[*site.catalog->IndexOf(path)].Def;
        if (!def.Uncompressed)
            items.emplace_back(IsPage(path), ReadStoredBytes(site.ebookPath, def, path));
    }
    Latencies l;
    size_t bytes = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const auto& [page, stored] : items) {
            Clock::time_point t0 = Clock::now();
            compress::SharedBytes out = compress::ItemCoder().ExpandShared(stored);
            double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            benchmark::DoNotOptimize(out.data());
            bytes += out.size();
            l.all.push_back(us);
            if (page) l.pages.push_back(us);
        }
        l.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, "expand", l);
    state.counters["MB_per_s"] = static_cast<double>(bytes) / 1e6 / l.seconds;
}

BENCHMARK(BM_Disk_Authoring)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EBook_CatalogOrder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EBook_Repeated)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExpandOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Disk_Cold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EBook_Cold)->Unit(benchmark::kMillisecond)->Iterations(3);

// Mean and median of the pages, eBook against disk.
void PrintPageRatios(const char* title, const char* note, const Latencies& e, const Latencies& d) {
    std::printf("%s\n"
                "  mean %.1f us vs %.1f us: ratio %.2f%s\n"
                "  p50  %.1f us vs %.1f us: ratio %.2f\n",
                title, Mean(e.pages), Mean(d.pages), Mean(e.pages) / Mean(d.pages), note,
                Percentile(e.pages, 0.5), Percentile(d.pages, 0.5),
                Percentile(e.pages, 0.5) / Percentile(d.pages, 0.5));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto& r = Results();
    if (r.count("ebook") && r.count("disk")) {
        const Latencies& e = r["ebook"];
        const Latencies& d = r["disk"];
        PrintPageRatios("\nPages, eBook (catalog order) vs disk (authoring path), same run:",
                        " (target <= 2)", e, d);
        if (r.count("expand")) {
            const Latencies& x = r["expand"];
            std::printf("  expansion alone (the floor): mean %.1f us, ratio %.2f to disk\n",
                        Mean(x.pages), Mean(x.pages) / Mean(d.pages));
        }
        if (r.count("ebook-repeated")) {
            const Latencies& x = r["ebook-repeated"];
            std::printf("  repeated requests: mean %.1f us, ratio %.2f to disk\n", Mean(x.pages),
                        Mean(x.pages) / Mean(d.pages));
        }
    }
    if (r.count("ebook-cold") && r.count("disk-cold")) {
        const Latencies& e = r["ebook-cold"];
        const Latencies& d = r["disk-cold"];
        PrintPageRatios("Pages, cold page cache (files and eBook dropped before each round):", "",
                        e, d);
    }
    if (r.count("ebook") && r.count("disk")) {
        const Latencies& e = r["ebook"];
        const Latencies& d = r["disk"];
        std::printf("Summary: page ratio hot %.2f (mean), %.2f (p50)",
                    Mean(e.pages) / Mean(d.pages),
                    Percentile(e.pages, 0.5) / Percentile(d.pages, 0.5));
        if (r.count("ebook-cold") && r.count("disk-cold")) {
            const Latencies& ec = r["ebook-cold"];
            const Latencies& dc = r["disk-cold"];
            std::printf("; cold %.2f (mean), %.2f (p50)", Mean(ec.pages) / Mean(dc.pages),
                        Percentile(ec.pages, 0.5) / Percentile(dc.pages, 0.5));
        }
        std::printf("\n");
    }
    return 0;
}
