// The LH5 coder against gzip and lhasa, side by side on the same input: a tar of the
// HTML pages of Debian's python3.11-doc (built once into $TMPDIR/fw-lh5-bench, cut to
// FW_BENCH_MB megabytes if that is set). Times are CPU times: ours of this process, the
// others' of their child processes, so a busy machine slows both sides alike.
// Counters: MB/s of uncompressed data; vs_gzip, our speed over gzip -6 (compression) or
// gzip -d (expansion); vs_lhasa, our expansion speed over lhasa's on the same lh5 data
// (our stream in a level-0 LHA archive); coded, the coded size over the input size;
// peak_KB, the heap of one operation. BM_Lh5CompressPlainTrie runs the tests' plain port
// of ar002's trie through the same coding loop: the straightforward coder's speed.
// BM_Lh5ExpandInMemory and BM_Lh5ExpandPages expand in memory, as stored items are
// served: the whole tar, and each page coded on its own.
#include "../tests/compress/Lh5ReferenceTrie.h"
#include "HeapPeak.h"
#include "compress/CoderIO.h"
#include "compress/Lh5.h"
#include "compress/Lh5BlockEncoder.h"
#include "compress/Lh5ExpandMemory.h"
#include "compress/Lh5Parser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using bench::PeakOf;
using Bytes = std::vector<uint8_t>;
using namespace fw::compress;
namespace fs = std::filesystem;

// Keeps only a count and a CRC-16 (LHA's), so the output's own memory stays out.
class CountingSink final : public ByteSink {
public:
    void Write(const uint8_t*, size_t n) override { count += n; }
    size_t count = 0;
};

uint16_t Crc16(const Bytes& data) {
    uint16_t table[256];
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
        table[i] = static_cast<uint16_t>(c);
    }
    uint16_t crc = 0;
    for (uint8_t b : data)
        crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ b) & 0xFF]);
    return crc;
}

void PutLe(Bytes& out, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A level-0 LHA archive of one -lh5- member holding `coded`, for lhasa to expand.
Bytes LhaArchive(const Bytes& original, const Bytes& coded) {
    const std::string name = "pages.tar";
    Bytes body = {'-', 'l', 'h', '5', '-'};
    PutLe(body, static_cast<uint32_t>(coded.size()), 4);
    PutLe(body, static_cast<uint32_t>(original.size()), 4);
    PutLe(body, 0x00210000, 4); // 1980-01-01 00:00 in DOS form
    body.push_back(0x20);       // attribute: archive
    body.push_back(0);          // header level 0
    body.push_back(static_cast<uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    PutLe(body, Crc16(original), 2);
    uint8_t sum = 0;
    for (uint8_t b : body)
        sum = static_cast<uint8_t>(sum + b);
    Bytes archive;
    archive.reserve(2 + body.size() + coded.size() + 1);
    archive.push_back(static_cast<uint8_t>(body.size()));
    archive.push_back(sum);
    archive.insert(archive.end(), body.begin(), body.end());
    archive.insert(archive.end(), coded.begin(), coded.end());
    archive.push_back(0); // end of archive
    return archive;
}

double ChildCpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Best CPU time of three runs of a shell command; 0 when it fails.
double BestChildSeconds(const std::string& command) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double before = ChildCpu();
        if (std::system(command.c_str()) != 0) return 0;
        best = std::min(best, ChildCpu() - before);
    }
    return best;
}

struct Corpus {
    Bytes data;  // the tar
    Bytes coded; // its raw lh5 stream
    double gzipCompressMBs = 0, gzipExpandMBs = 0, lhasaExpandMBs = 0;
};

const Corpus& GetCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        const fs::path dir = fs::temp_directory_path() / "fw-lh5-bench";
        fs::create_directories(dir);
        const fs::path tar = dir / "pages.tar";
        if (!fs::exists(tar)) {
            const std::string make =
                "cd /usr/share/doc/python3.11 && find html -name '*.html' | LC_ALL=C sort | "
                "tar cf '" +
                tar.string() + ".part' --owner=0 --group=0 --mtime=@0 -T - && mv '" + tar.string() +
                ".part' '" + tar.string() + "'";
            if (std::system(make.c_str()) != 0) std::fprintf(stderr, "cannot build the corpus\n");
        }
        std::ifstream in(tar, std::ios::binary);
        c.data.assign(std::istreambuf_iterator<char>(in), {});
        if (const char* mb = std::getenv("FW_BENCH_MB"))
            c.data.resize(std::min(c.data.size(), size_t(std::atol(mb)) << 20));

        MemorySource src(c.data.data(), c.data.size());
        VectorSink sink(c.coded);
        Lh5Compress(src, sink);

        const fs::path input = dir / "input.tar";
        const fs::path gz = dir / "input.tar.gz";
        const fs::path lzh = dir / "input.lzh";
        std::ofstream(input, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.data.data()), std::streamsize(c.data.size()));
        const Bytes archive = LhaArchive(c.data, c.coded);
        std::ofstream(lzh, std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
        const double mb = double(c.data.size()) / 1e6;
        auto speed = [mb](double s) { return s > 0 ? mb / s : 0; };
        c.gzipCompressMBs =
            speed(BestChildSeconds("gzip -6 -c '" + input.string() + "' > '" + gz.string() + "'"));
        c.gzipExpandMBs = speed(BestChildSeconds("gzip -d -c '" + gz.string() + "' > /dev/null"));
        c.lhasaExpandMBs = speed(BestChildSeconds("lhasa pq '" + lzh.string() + "' > /dev/null"));
        return c;
    }();
    return corpus;
}

void Report(benchmark::State& state, double cpu, long long peak) {
    const Corpus& c = GetCorpus();
    state.counters["MB/s"] = double(c.data.size()) * double(state.iterations()) / cpu / 1e6;
    state.counters["coded"] = double(c.coded.size()) / double(c.data.size());
    state.counters["peak_KB"] = double(peak) / 1024.0;
}

// Our MB/s beside another program's on the same data: `name`_MB/s and vs_`name`.
void Compare(benchmark::State& state, const std::string& name, double theirMBs) {
    const double mbs = state.counters["MB/s"];
    state.counters[name + "_MB/s"] = theirMBs;
    state.counters["vs_" + name] = theirMBs > 0 ? mbs / theirMBs : 0;
}

void BM_Lh5Compress(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    double cpu = 0;
    size_t coded = 0;
    for (auto _ : state) {
        const double t0 = ProcessCpu();
        MemorySource in(c.data.data(), c.data.size());
        CountingSink out;
        Lh5Compress(in, out);
        const double t = ProcessCpu() - t0;
        coded = out.count;
        cpu += t;
        state.SetIterationTime(t);
    }
    if (coded != c.coded.size()) state.SkipWithError("coded size differs between runs");
    const long long peak = PeakOf([&] {
        MemorySource in(c.data.data(), c.data.size());
        CountingSink out;
        Lh5Compress(in, out);
    });
    Report(state, cpu, peak);
    Compare(state, "gzip", c.gzipCompressMBs);
}

void BM_Lh5CompressPlainTrie(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = ProcessCpu();
        MemorySource in(c.data.data(), c.data.size());
        CountingSink out;
        auto trie = std::make_unique<fw::compress::test::ReferenceTrie>();
        auto blocks = std::make_unique<lh5::BlockEncoder>(out);
        lh5::CodeAll(*trie, in, *blocks);
        const double t = ProcessCpu() - t0;
        if (out.count != c.coded.size()) state.SkipWithError("the plain trie codes differently");
        cpu += t;
        state.SetIterationTime(t);
    }
    Report(state, cpu, 0);
    Compare(state, "gzip", c.gzipCompressMBs);
}

void BM_Lh5Expand(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = ProcessCpu();
        MemorySource in(c.coded.data(), c.coded.size());
        CountingSink out;
        Lh5Expand(in, out, static_cast<uint32_t>(c.data.size()));
        const double t = ProcessCpu() - t0;
        benchmark::DoNotOptimize(out.count);
        cpu += t;
        state.SetIterationTime(t);
    }
    // The same output, checked once outside the timing.
    {
        Bytes back;
        MemorySource in(c.coded.data(), c.coded.size());
        VectorSink sink(back);
        Lh5Expand(in, sink, static_cast<uint32_t>(c.data.size()));
        if (back != c.data) state.SkipWithError("expansion differs from the input");
    }
    const long long peak = PeakOf([&] {
        MemorySource in(c.coded.data(), c.coded.size());
        CountingSink out;
        Lh5Expand(in, out, static_cast<uint32_t>(c.data.size()));
    });
    Report(state, cpu, peak);
    Compare(state, "gzip", c.gzipExpandMBs);
    Compare(state, "lhasa", c.lhasaExpandMBs);
}

// The whole tar's stream expanded in memory into a destination of its size, as stored
// items are served (Lh5ExpandInto).
void BM_Lh5ExpandInMemory(benchmark::State& state) {
    const Corpus& c = GetCorpus();
    Bytes out(c.data.size());
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = ProcessCpu();
        Lh5ExpandInto(c.coded, out.data(), static_cast<uint32_t>(out.size()));
        const double t = ProcessCpu() - t0;
        benchmark::DoNotOptimize(out.data());
        cpu += t;
        state.SetIterationTime(t);
    }
    if (out != c.data) state.SkipWithError("expansion differs from the input");
    Report(state, cpu, 0);
}

// Every page of the tar coded on its own, as the eBook stores it (95.6 KB on average),
// and expanded in memory one after the other: per-block costs (tables) count here.
struct Pages {
    std::vector<Bytes> data, coded;
    size_t bytes = 0;
};

const Pages& GetPages() {
    static const Pages pages = [] {
        Pages p;
        const Bytes& tar = GetCorpus().data;
        // Members of the tar: a 512-byte header (size in octal at 124), then the data
        // padded to 512 bytes.
        for (size_t at = 0; at + 512 <= tar.size();) {
            if (tar[at] == 0) break;
            const size_t size = std::strtoull(
                std::string(reinterpret_cast<const char*>(&tar[at + 124]), 12).c_str(), nullptr, 8);
            at += 512;
            if (size > 0 && at + size <= tar.size()) {
                p.data.emplace_back(tar.begin() + static_cast<std::ptrdiff_t>(at),
                                    tar.begin() + static_cast<std::ptrdiff_t>(at + size));
                Bytes coded;
                MemorySource in(p.data.back().data(), size);
                VectorSink sink(coded);
                Lh5Compress(in, sink);
                p.coded.push_back(std::move(coded));
                p.bytes += size;
            }
            at += (size + 511) / 512 * 512;
        }
        return p;
    }();
    return pages;
}

void BM_Lh5ExpandPages(benchmark::State& state) {
    const Pages& p = GetPages();
    // One destination for every page, as the allocator hands a served page memory that
    // recent pages used.
    size_t largest = 0;
    for (const Bytes& d : p.data)
        largest = std::max(largest, d.size());
    Bytes out(largest);
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = ProcessCpu();
        for (size_t i = 0; i < p.data.size(); ++i)
            Lh5ExpandInto(p.coded[i], out.data(), static_cast<uint32_t>(p.data[i].size()));
        const double t = ProcessCpu() - t0;
        benchmark::DoNotOptimize(out.data());
        cpu += t;
        state.SetIterationTime(t);
    }
    for (size_t i = 0; i < p.data.size(); ++i) {
        Lh5ExpandInto(p.coded[i], out.data(), static_cast<uint32_t>(p.data[i].size()));
        if (!std::equal(p.data[i].begin(), p.data[i].end(), out.begin()))
            state.SkipWithError("a page expands to other bytes");
    }
    state.counters["pages"] = static_cast<double>(p.data.size());
    state.counters["MB/s"] = static_cast<double>(p.bytes) * double(state.iterations()) / cpu / 1e6;
    state.counters["us_per_page"] =
        cpu / double(state.iterations()) / static_cast<double>(p.data.size()) * 1e6;
}

BENCHMARK(BM_Lh5Compress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Lh5CompressPlainTrie)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Lh5Expand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Lh5ExpandInMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Lh5ExpandPages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
