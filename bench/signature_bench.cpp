// Checking the signature of a signed eBook, as the viewer does at start and `check` does:
// every byte of the file hashed once (SHA-256) and one Ed25519 verification. The corpus
// (the HTML documentation of Debian's python3.11-doc; FW_COMPILE_CORPUS names another
// folder) is compiled once, signed, with this program as the driver; the check then runs
// on the file as the page cache holds it. `MB_per_s` is the eBook's size over the time.
#include "authoring/EBookWriter.h"
#include "core/EBookFile.h"
#include "core/EBookSignature.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Corpus() {
    const char* env = std::getenv("FW_COMPILE_CORPUS");
    return env && *env ? env : "/usr/share/doc/python3.11/html";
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

void BM_CheckSignature(benchmark::State& state) {
    const std::string root = Corpus();
    if (!fs::exists(root + "/index.html")) {
        state.SkipWithError(("corpus missing: " + root + " (install python3.11-doc)").c_str());
        return;
    }
    Scratch scratch;
    fw::authoring::CompileSettings settings;
    settings.PagePath = root + "/index.html";
    settings.OutputFile = scratch.path() + "/signed.ebook";
    settings.DriverPath = FW_PROGRAM;
    settings.SignWith = fw::SigningKey::Generate();
    settings.Report = false;
    fw::authoring::CompileEBook(settings);
    const auto file = fw::ReadOnlyFile::Open(settings.OutputFile);
    const fw::EBookContents contents = fw::LoadEBook(file);
    const uint64_t anchor = fw::SignatureAnchor(contents);
    for (auto _ : state) {
        const fw::SignatureCheck check = fw::CheckEBookSignature(*file, anchor);
        if (check.State != fw::SignatureState::Signed) {
            state.SkipWithError(("not signed: " + check.Problem).c_str());
            return;
        }
    }
    const double megabytes = double(file->Size()) / 1e6;
    state.counters["eBook_MB"] = megabytes;
    state.counters["MB_per_s"] =
        benchmark::Counter(megabytes * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckSignature)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
