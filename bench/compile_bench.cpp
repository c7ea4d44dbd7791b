// Compiling a real site into an eBook, next to tar | gzip -6 of the same folder measured
// in the same run. The corpus is the HTML documentation of Debian's python3.11-doc
// (/usr/share/doc/python3.11/html, about 70 MB); FW_COMPILE_CORPUS names another folder.
// Besides the wall-clock time, cpu_s gives the processor seconds per run of all threads
// (compile) or of the shell, tar and gzip (the yardstick), which a loaded machine does not
// distort as much.
#include "authoring/EBookWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Threads: 0 is one coder per core.
void BM_CompileCorpus(benchmark::State& state) {
    const std::string root = Corpus();
    uint64_t bytes = 0;
    if (!Prepare(state, root, bytes)) return;
    Scratch scratch;
    fw::authoring::TCompileSettings settings;
    settings.PagePath = HomePage(root);
    settings.OutputFile = scratch.path() + "/corpus.ebook";
    settings.DriverPath = FW_PROGRAM;
    settings.Threads = unsigned(state.range(0));
    fw::authoring::TCompileResult result;
    const double cpu = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state)
        result = fw::authoring::CompileEBook(settings);
    state.counters["cpu_s"] = (CpuSeconds(RUSAGE_SELF) - cpu) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
    state.counters["files"] = double(result.Files);
    state.counters["out_MB"] = double(result.BytesOut - result.DriverSize) / 1e6;
    state.counters["driver_MB"] = double(result.DriverSize) / 1e6;
    state.counters["in_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_CompileCorpus)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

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
