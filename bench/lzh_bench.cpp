// LZH and RLE stored items against gzip, side by side on the same input: a tar of real
// HTML pages (Debian's python3.11-doc), cut to FW_BENCH_MB megabytes (16 by default).
// Times are CPU times: ours of this process, gzip's of its child processes, so a busy
// machine slows both alike. Counters: MB/s of uncompressed data, the ratio to gzip -6
// (compression) or gzip -d (expansion), and the peak heap of one coder operation.
#include "HeapPeak.h"
#include "compress/ItemCoder.h"
#include "compress/Lzh.h"
#include "compress/Rle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::PeakOf;
using Bytes = std::vector<uint8_t>;
using namespace fw::compress;

// Built once and shared by every benchmark. dir is the scratch folder that main deletes at exit.
struct Corpus {
    std::string dir;
    std::string tarPath, gzPath;
    Bytes data;
    double gzipCompressMBs = 0, gzipExpandMBs = 0;
};

// Adds user and system time of waited-for children, whole seconds and microseconds summed apart,
// then combined.
double ChildCpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Best CPU time of three runs of a shell command.
double BestChildSeconds(const std::string& command) {
    // The huge start value lets the first run always replace it. Any nonzero exit status returns
    // 0, which Report then shows as a vs_gzip of 0.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        double before = ChildCpu();
        if (std::system(command.c_str()) != 0) return 0;
        best = std::min(best, ChildCpu() - before);
    }
    return best;
}

// The static lambda runs on the first call only. It cuts the tar to mb << 20 bytes (16 gives
// 16777216), reads it back, then times gzip on that same file.
const Corpus& GetCorpus() {
    static Corpus c = [] {
        Corpus k;
        char tmpl[] = "/tmp/fw-lzh-bench-XXXXXX";
        // mkdtemp fills in the XXXXXX of tmpl in place and returns it.
        k.dir = mkdtemp(tmpl);
        const char* env = std::getenv("FW_BENCH_MB");
        // Unset gives 16; a value atol cannot read gives 0.
        long mb = env ? std::atol(env) : 16;
        k.tarPath = k.dir + "/html.tar";
        k.gzPath = k.tarPath + ".gz";
        // head -c may cut the tar inside a member. tar's error output is discarded.
        std::string make = "tar cf - -C /usr/share/doc/python3.11 html 2>/dev/null | head -c " +
                           std::to_string(mb << 20) + " > " + k.tarPath;
        if (std::system(make.c_str()) != 0) std::fprintf(stderr, "cannot build the corpus\n");
        std::ifstream in(k.tarPath, std::ios::binary);
        k.data.assign(std::istreambuf_iterator<char>(in), {});
        // Speeds use 1e6-byte megabytes, while the cut uses 2^20-byte units.
        double mbs = double(k.data.size()) / 1e6;
        double comp = BestChildSeconds("gzip -6 -c " + k.tarPath + " > " + k.gzPath);
        double exp = BestChildSeconds("gzip -d -c " + k.gzPath + " > /dev/null");
        k.gzipCompressMBs = comp > 0 ? mbs / comp : 0;
        k.gzipExpandMBs = exp > 0 ? mbs / exp : 0;
        return k;
    }();
    return c;
}

double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A sink that only counts: the output's own memory stays out of the peak.
class CountingSink final : public ByteSink {
public:
    void Write(const uint8_t*, size_t n) override { count += n; }
    size_t count = 0;
};

// MB/s is bytes times iterations over the summed CPU seconds. For example, 16777216 bytes over 10
// iterations taking 2 s gives about 83.9. ratio is the coded size over the corpus size.
void Report(benchmark::State& state, double seconds, size_t bytes, double gzipMBs, long long peak,
            size_t coded) {
    const Corpus& c = GetCorpus();
    double mbs = double(bytes) * double(state.iterations()) / seconds / 1e6;
    state.counters["MB/s"] = mbs;
    state.counters["vs_gzip"] = gzipMBs > 0 ? mbs / gzipMBs : 0;
    state.counters["gzip_MB/s"] = gzipMBs;
    state.counters["ratio"] = double(coded) / double(c.data.size());
    state.counters["peak_KB"] = double(peak) / 1024.0;
}

// Only CompressBytes is timed. item is cleared each run, so its size at the end is one coded item.
// The heap peak comes from a separate run of the bare coder into a CountingSink, so no output
// vector is counted.
void Compress(benchmark::State& state, int method) {
    const Corpus& c = GetCorpus();
    Bytes item;
    double cpu = 0;
    for (auto _ : state) {
        item.clear();
        double t0 = ProcessCpu();
        ItemCoder().CompressBytes(c.data, item, method);
        double t = ProcessCpu() - t0;
        cpu += t;
        state.SetIterationTime(t);
    }
    long long peak = PeakOf([&] {
        MemorySource in(c.data.data(), c.data.size());
        CountingSink out;
        // Any method other than kMethodLzh runs the RLE coder.
        method == kMethodLzh ? LzhCompress(in, out) : RleCompress(in, out);
    });
    Report(state, cpu, c.data.size(), c.gzipCompressMBs, peak, item.size());
}

// The item is coded once, before timing. Each timed ExpandBytes returns a new output vector.
void Expand(benchmark::State& state, int method) {
    const Corpus& c = GetCorpus();
    Bytes item;
    ItemCoder().CompressBytes(c.data, item, method);
    double cpu = 0;
    for (auto _ : state) {
        double t0 = ProcessCpu();
        Bytes out = ItemCoder().ExpandBytes(item);
        benchmark::DoNotOptimize(out.data());
        double t = ProcessCpu() - t0;
        cpu += t;
        state.SetIterationTime(t);
    }
    long long peak = PeakOf([&] {
        // Skips the first 21 bytes of the item and gives the rest to the bare expander.
        MemorySource in(item.data() + 21, item.size() - 21);
        CountingSink out;
        // The LZH expander takes the expanded size; the RLE expander is called without one.
        if (method == kMethodLzh)
            LzhExpand(in, out, static_cast<uint32_t>(c.data.size()));
        else
            RleExpand(in, out);
    });
    Report(state, cpu, c.data.size(), c.gzipExpandMBs, peak, item.size());
}

void BM_LzhCompress(benchmark::State& s) {
    Compress(s, kMethodLzh);
}
void BM_LzhExpand(benchmark::State& s) {
    Expand(s, kMethodLzh);
}
void BM_RleCompress(benchmark::State& s) {
    Compress(s, kMethodRle);
}
void BM_RleExpand(benchmark::State& s) {
    Expand(s, kMethodRle);
}

// Runs repeat until the summed manual times reach the minimum: 2 s for LZH, 1 s for RLE.
BENCHMARK(BM_LzhCompress)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LzhExpand)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RleCompress)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RleExpand)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

// GetCorpus here returns the static already built by the benchmarks, or builds it if none ran. The
// program exits 1 only when removing the scratch folder fails.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Corpus& c = GetCorpus();
    std::string cleanup = "rm -rf '" + c.dir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
