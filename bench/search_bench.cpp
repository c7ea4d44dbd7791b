// Searching a real eBook, side by side with grep in the same run. The HTML documentation of
// Debian's python3.11-doc (/usr/share/doc/python3.11/html) is compiled once into an eBook
// with OptimiseSearching set, and its pages are extracted to a folder; then, for each
// phrase, rounds alternate between an all-text search of the eBook (RunSearch, the
// catalog loaded and the file open, as in the viewer) and `grep -ril PHRASE` over the
// extracted pages (page cache warm for both). Reported: the median of each, their ratio,
// the peak heap of one search, and a titles-only search, which expands no page.
//
// FW_SEARCH_CORPUS names another folder; FW_SEARCH_ROUNDS the rounds per phrase (9).

#include "HeapPeak.h"
#include "authoring/EBookWriter.h"
#include "authoring/ExtractFolder.h"
#include "compress/ItemCoder.h"
#include "core/EBookFile.h"
#include "core/Error.h"
#include "core/PathOps.h"
#include "search/EBookPages.h"
#include "search/Searcher.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace fw;

std::string Corpus() {
    const char* env = std::getenv("FW_SEARCH_CORPUS");
    return env && *env ? env : "/usr/share/doc/python3.11/html";
}

int Rounds() {
    const char* env = std::getenv("FW_SEARCH_ROUNDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 9;
}

// The compiled corpus and its pages on disk, made once.
struct Corpus_ {
    std::string folder; // private scratch folder
    std::string ebook;
    std::string pages; // the extracted pages
    EBookContents contents;
    std::size_t pageCount = 0;
    std::uint64_t pageBytes = 0, largestPage = 0;

    ~Corpus_() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

// The corpus, made at its first use and removed (with its scratch folder) at the end of
// main.
std::unique_ptr<Corpus_>& CorpusHolder() {
    static std::unique_ptr<Corpus_> corpus;
    return corpus;
}

const Corpus_& TheCorpus() {
    std::unique_ptr<Corpus_>& holder = CorpusHolder();
    if (holder) return *holder;
    // Made aside, so that a failure removes what was made and leaves nothing behind.
    auto c = std::make_unique<Corpus_>();
    {
        const std::string root = Corpus();
        if (!fs::is_directory(root))
            throw std::runtime_error(root + " is missing (install python3.11-doc)");
        std::string pattern = (fs::temp_directory_path() / "fwsearchbench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        c->folder = pattern;
        c->ebook = c->folder + "/python-doc.fwb";
        c->pages = c->folder + "/pages";

        const std::string driver = c->folder + "/driver";
        std::ofstream(driver) << "driver stand-in\n";
        authoring::CompileSettings settings;
        settings.PagePath =
            fs::exists(root + "/index.html") ? root + "/index.html" : root + "/index.htm";
        settings.OutputFile = c->ebook;
        settings.DriverPath = driver;
        settings.Options.OptimiseSearching = true;
        authoring::CompileEBook(settings);
        c->contents = LoadEBook(c->ebook);

        // Every page, expanded, at its path below the folder.
        const search::EBookPages book = search::EBookPages::Open(c->ebook);
        compress::ItemCoder compressor;
        for (const CatalogEntry& entry : c->contents.Catalog) {
            if (!IsPage(entry.Name)) continue;
            std::string relative;
            for (const std::string& step :
                 authoring::ExtractionSteps(entry.Name, c->contents.Tail.SourceRoot))
                relative += (relative.empty() ? "" : "/") + step;
            const fs::path target = fs::path(c->pages) / relative;
            fs::create_directories(target.parent_path());
            const compress::SharedBytes bytes = book.Expand(entry, compressor);
            std::ofstream(target, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            ++c->pageCount;
            c->pageBytes += bytes.size();
            c->largestPage = std::max<std::uint64_t>(c->largestPage, bytes.size());
        }
    }
    holder = std::move(c);
    return *holder;
}

// Processor seconds (user and system) used so far by this process (all its threads) or by
// its waited-for children.
double CpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs `grep -ril -- phrase folder` with its output in a file; returns the seconds it took
// and the number of files it listed; adds grep's processor seconds to `cpu`.
double Grep(const std::string& phrase, const std::string& folder, const std::string& output,
            std::size_t& files, double& cpu) {
    const double cpuBefore = CpuSeconds(RUSAGE_CHILDREN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> args = {"grep", "-ril", "--", phrase, folder};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start grep");
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    cpu = CpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    posix_spawn_file_actions_destroy(&actions);
    files = 0;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);)
        ++files;
    return seconds;
}

search::SearchResult Search(const search::EBookPages& book, const std::string& phrase,
                            search::SearchScope scope, unsigned threads = 0) {
    const Corpus_& c = TheCorpus();
    search::SearchRequest request = search::SearchRequest::For(phrase, scope, c.contents.Options);
    request.Threads = threads;
    return search::RunSearch(book, search::AllEntries(c.contents.Catalog), request);
}

// Per phrase, medians: wall time (ours, grep), processor time (ours, grep), and the wall
// time of our search on one thread.
struct Times {
    std::pair<double, double> wall, cpu;
    double oneThread = 0;
};
std::map<std::string, Times>& Ratios() {
    static std::map<std::string, Times> ratios;
    return ratios;
}

// All text, against grep: rounds alternate which of the two goes first.
void BM_AllTextVsGrep(benchmark::State& state, const std::string& phrase) {
    const Corpus_* c = nullptr;
    try {
        c = &TheCorpus();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const search::EBookPages book = search::EBookPages::Open(c->ebook);
    const std::string output = c->folder + "/grep.out";
    std::size_t grepFiles = 0, hits = 0;
    double cpu = 0;
    // Warm both: the eBook file and the extracted pages in the page cache.
    Grep(phrase, c->pages, output, grepFiles, cpu);
    Search(book, phrase, search::SearchScope::AllText);

    std::vector<double> ours, theirs, oursCpu, theirsCpu, oneThread;
    for (auto _ : state) {
        for (int round = 0; round < Rounds(); ++round) {
            const auto runOurs = [&] {
                const double cpuBefore = CpuSeconds(RUSAGE_SELF);
                const Clock::time_point start = Clock::now();
                const search::SearchResult r = Search(book, phrase, search::SearchScope::AllText);
                ours.push_back(std::chrono::duration<double>(Clock::now() - start).count());
                oursCpu.push_back(CpuSeconds(RUSAGE_SELF) - cpuBefore);
                hits = r.Hits.size();
                if (r.Outcome != search::SearchOutcome::Completed)
                    throw std::runtime_error(MessageOf(r.Failure));
            };
            const auto runGrep = [&] {
                theirs.push_back(Grep(phrase, c->pages, output, grepFiles, cpu));
                theirsCpu.push_back(cpu);
            };
            // The same search on one thread: how much the second core gave in this run.
            const auto runOne = [&] {
                const Clock::time_point start = Clock::now();
                Search(book, phrase, search::SearchScope::AllText, 1);
                oneThread.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            };
            if (round % 2) {
                runOurs();
                runGrep();
                runOne();
            } else {
                runOne();
                runGrep();
                runOurs();
            }
        }
    }
    const long long peak =
        bench::PeakOf([&] { Search(book, phrase, search::SearchScope::AllText); });
    const double o = Median(ours), t = Median(theirs);
    state.counters["ours_ms"] = o * 1e3;
    state.counters["grep_ms"] = t * 1e3;
    state.counters["ratio"] = o / t;
    state.counters["ours_cpu_ms"] = Median(oursCpu) * 1e3;
    state.counters["one_thread_ms"] = Median(oneThread) * 1e3;
    state.counters["grep_cpu_ms"] = Median(theirsCpu) * 1e3;
    state.counters["hits"] = double(hits);
    state.counters["grep_files"] = double(grepFiles);
    state.counters["peak_KB"] = double(peak) / 1024;
    state.counters["page_max_KB"] = double(c->largestPage) / 1024;
    state.counters["MB/s"] = double(c->pageBytes) / o / 1e6;
    Ratios()[phrase] = {{o, t}, {Median(oursCpu), Median(theirsCpu)}, Median(oneThread)};
}

// The floor: every page read and expanded on every core, no phrase test.
void BM_ExpandOnly(benchmark::State& state) {
    const Corpus_& c = TheCorpus();
    const search::EBookPages book = search::EBookPages::Open(c.ebook);
    std::vector<const CatalogEntry*> pages;
    for (const CatalogEntry& entry : c.contents.Catalog)
        if (IsPage(entry.Name)) pages.push_back(&entry);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        std::vector<std::thread> workers;
        std::atomic<std::size_t> next{0};
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                compress::ItemCoder compressor;
                for (std::size_t k; (k = next++) < pages.size();)
                    benchmark::DoNotOptimize(book.Expand(*pages[k], compressor).size());
            });
        }
        for (std::thread& w : workers)
            w.join();
    }
    // A rate of the real time: the benchmark is registered with UseRealTime.
    state.counters["MB/s"] = benchmark::Counter(double(c.pageBytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pages"] = double(pages.size());
}

// Titles only, from the catalog: no page is expanded.
void BM_TitlesOptimised(benchmark::State& state) {
    const Corpus_& c = TheCorpus();
    const search::EBookPages book = search::EBookPages::Open(c.ebook);
    std::size_t hits = 0;
    for (auto _ : state)
        hits = Search(book, "tutorial", search::SearchScope::Titles).Hits.size();
    state.counters["hits"] = double(hits);
    state.counters["peak_KB"] =
        double(bench::PeakOf([&] { Search(book, "tutorial", search::SearchScope::Titles); })) /
        1024;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::vector<std::string> phrases = {"xyzzy plugh", "zipimport", "context manager",
                                              "Asynchronous I/O", "the"};
    for (const std::string& phrase : phrases) {
        benchmark::RegisterBenchmark(("BM_AllTextVsGrep/" + phrase).c_str(), BM_AllTextVsGrep,
                                     phrase)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("BM_ExpandOnly", BM_ExpandOnly)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_TitlesOptimised", BM_TitlesOptimised)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!Ratios().empty()) {
        const Corpus_& c = TheCorpus();
        std::printf("\nAll-text search of %zu pages (%.1f MB), medians of %d rounds, same run:\n",
                    c.pageCount, double(c.pageBytes) / 1e6, Rounds());
        for (const auto& [phrase, t] : Ratios()) {
            std::printf("  %-20s ours %6.1f ms  grep -ril %6.1f ms  ratio %.2f (target <= 1.0);"
                        "  processor %6.1f ms vs %6.1f ms; ours on one thread %6.1f ms\n",
                        ("\"" + phrase + "\"").c_str(), t.wall.first * 1e3, t.wall.second * 1e3,
                        t.wall.first / t.wall.second, t.cpu.first * 1e3, t.cpu.second * 1e3,
                        t.oneThread * 1e3);
        }
    }
    CorpusHolder().reset();
    return 0;
}
