// Compiling a real site into an eBook, next to tar | gzip -6 of the same folder measured
// in the same run. The corpus is the HTML documentation of Debian's python3.11-doc
// (/usr/share/doc/python3.11/html, about 70 MB); FW_COMPILE_CORPUS names another folder.
// Besides the wall-clock time, cpu_s gives the processor seconds per run of all threads
// (compile) or of the shell, tar and gzip (the yardstick), which a loaded machine does not
// distort as much.
#include "authoring/CompileReport.h"
#include "authoring/EBookWriter.h"
#include "core/CaseFold.h"
#include "core/PathOps.h"
#include "core/WholeFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Corpus() {
    const char* env = std::getenv("FW_COMPILE_CORPUS");
    return env && *env ? env : "/usr/share/doc/python3.11/html";
}

// Source bytes of the corpus (regular files, hidden ones left out as the compile does).
uint64_t CorpusBytes(const std::string& root) {
    uint64_t total = 0;
    for (auto it = fs::recursive_directory_iterator(
             root, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->path().filename().string().starts_with(".")) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) total += it->file_size();
    }
    return total;
}

// The page to compile: index.html of the corpus, or the first page found.
std::string HomePage(const std::string& root) {
    for (const char* name : {"index.html", "index.htm"})
        if (fs::exists(root + "/" + name)) return root + "/" + name;
    for (const auto& e : fs::directory_iterator(root))
        if (e.is_regular_file()) return e.path().string();
    return root + "/index.html";
}

// Processor seconds (user and system) used so far by this process (all its threads) or by
// its waited-for children.
double CpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "fwbenchXXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool Prepare(benchmark::State& state, const std::string& root, uint64_t& bytes) {
    if (!fs::is_directory(root)) {
        state.SkipWithError(("corpus missing: " + root + " (install python3.11-doc)").c_str());
        return false;
    }
    bytes = CorpusBytes(root);
    return true;
}

// Threads: 0 is one coder per core; report: whether the compile report is made (every
// page and style sheet scanned for references and each resolved), to show what it costs.
void BM_CompileCorpus(benchmark::State& state) {
    const std::string root = Corpus();
    uint64_t bytes = 0;
    if (!Prepare(state, root, bytes)) return;
    Scratch scratch;
    fw::authoring::CompileSettings settings;
    settings.PagePath = HomePage(root);
    settings.OutputFile = scratch.path() + "/corpus.ebook";
    settings.DriverPath = FW_PROGRAM;
    settings.Threads = unsigned(state.range(0));
    settings.Report = state.range(1) != 0;
    fw::authoring::CompileResult result;
    const double cpu = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state)
        result = fw::authoring::CompileEBook(settings);
    state.counters["cpu_s"] = (CpuSeconds(RUSAGE_SELF) - cpu) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["files"] = double(result.Files);
    state.counters["out_MB"] = double(result.BytesOut - result.DriverSize) / 1e6;
    state.counters["driver_MB"] = double(result.DriverSize) / 1e6;
    state.counters["in_MB"] = double(bytes) / 1e6;
    state.counters["refs"] = double(result.Report.References);
}
BENCHMARK(BM_CompileCorpus)
    ->ArgNames({"threads", "report"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The pages and style sheets of the corpus in memory, as the compile report reads them.
struct ReportCorpus {
    std::vector<fw::authoring::SourceFile> files;
    std::vector<std::vector<uint8_t>> texts; // empty for the files the report does not read
};

ReportCorpus ReadReportCorpus(const std::string& root) {
    ReportCorpus corpus;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (!it->is_regular_file() || it->path().filename().string().starts_with(".")) continue;
        fw::authoring::SourceFile file;
        file.Path = it->path().string();
        file.Name = fw::FoldCase(file.Path);
        const bool read = fw::IsPage(file.Path) || fw::authoring::IsStyleSheet(file.Path);
        corpus.texts.push_back(read ? fw::ReadWholeFile(file.Path) : std::vector<uint8_t>());
        corpus.files.push_back(std::move(file));
    }
    return corpus;
}

// The compile report alone, on one thread: every page and style sheet of the corpus read
// into memory first (not timed), then scanned and resolved as the compile does, and the
// unreached pages found.
void BM_ReportAlone(benchmark::State& state) {
    const std::string root = Corpus();
    uint64_t bytes = 0;
    if (!Prepare(state, root, bytes)) return;
    const ReportCorpus corpus = ReadReportCorpus(root);
    const std::string home = HomePage(root);
    fw::authoring::CompileReport report;
    const double cpu = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        fw::authoring::LinkChecker checker(corpus.files, home, root);
        for (size_t i = 0; i < corpus.files.size(); ++i)
            checker.Inspect(i, corpus.texts[i]);
        report = checker.Finish();
    }
    state.counters["cpu_s"] = (CpuSeconds(RUSAGE_SELF) - cpu) / double(state.iterations());
    state.counters["refs"] = double(report.References);
    state.counters["faults"] = double(report.Faults());
}
BENCHMARK(BM_ReportAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Its first half alone: finding the references (LinkScan), nothing resolved.
void BM_ReportScanOnly(benchmark::State& state) {
    const std::string root = Corpus();
    uint64_t bytes = 0;
    if (!Prepare(state, root, bytes)) return;
    const ReportCorpus corpus = ReadReportCorpus(root);
    size_t found = 0;
    uint64_t scanned = 0;
    const double cpu = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        found = 0;
        scanned = 0;
        for (size_t i = 0; i < corpus.files.size(); ++i) {
            const std::vector<uint8_t>& text = corpus.texts[i];
            if (text.empty()) continue;
            const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
            found += fw::IsPage(corpus.files[i].Path) ? fw::authoring::ScanPageLinks(view).size()
                                                      : fw::authoring::ScanStyleLinks(view).size();
            scanned += text.size();
        }
    }
    state.counters["cpu_s"] = (CpuSeconds(RUSAGE_SELF) - cpu) / double(state.iterations());
    state.counters["refs"] = double(found);
    state.counters["text_MB"] = double(scanned) / 1e6;
}
BENCHMARK(BM_ReportScanOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The yardstick: tar of the same folder piped through gzip -6.
void BM_TarGzip6(benchmark::State& state) {
    const std::string root = Corpus();
    uint64_t bytes = 0;
    if (!Prepare(state, root, bytes)) return;
    Scratch scratch;
    const fs::path path(root);
    const std::string out = scratch.path() + "/corpus.tar.gz";
    const std::string command = "tar -C '" + path.parent_path().string() + "' -cf - '" +
                                path.filename().string() + "' | gzip -6 > '" + out + "'";
    const double cpu = CpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tar | gzip failed");
            return;
        }
    }
    state.counters["cpu_s"] = (CpuSeconds(RUSAGE_CHILDREN) - cpu) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["out_MB"] = double(fs::file_size(out)) / 1e6;
    state.counters["in_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_TarGzip6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
