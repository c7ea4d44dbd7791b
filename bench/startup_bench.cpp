// Start-up of the window: the time from process start to the first page shown, for an
// eBook of 10,000 files, next to the same program in authoring mode showing the same home
// page from disk. A site of small pages (in folders) and pictures is generated and
// compiled once with `folioweaver compile`; then the two starts are run in turns (the
// order swapped every round), each until the window reports its first page through
// FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE, offscreen and without the engine's sandbox.
//
// `ebook_ms` and `disk_ms` are the times from just before the program is started to the
// window's report, read by this process; `ebook_self_ms` and `disk_self_ms` are the
// window's own figures (from the start time the system recorded, in 10 ms steps). Medians over the
// rounds; `ratio` is eBook over disk, `pair_ratio` the median of the two starts' ratio within a
// round, `min_ratio` that of the fastest starts.
//
// FW_STARTUP_FILES changes the number of files (10,000), FW_STARTUP_ROUNDS the rounds (15);
// FW_STARTUP_PROGRAM runs another build of the program (to compare two builds).
#include "core/Registry.h"
#include "core/RegistryKeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program measured: it compiles the eBook (and so is its driver) and is the
// authoring window.
std::string Program() {
    const char* other = std::getenv("FW_STARTUP_PROGRAM");
    return other && *other ? other : FW_PROGRAM;
}

size_t EnvCount(const char* name, size_t fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    long long n = std::atoll(value);
    return n > 0 ? size_t(n) : fallback;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// A 16 x 16 picture (24-bit BMP), coloured by `seed`.
std::string Picture(uint32_t seed) {
    const uint32_t side = 16, row = side * 3, pixels = row * side;
    std::string bmp = "BM";
    PutU32(bmp, 54 + pixels);
    PutU32(bmp, 0);
    PutU32(bmp, 54);
    PutU32(bmp, 40);
    PutU32(bmp, side);
    PutU32(bmp, side);
    bmp += std::string("\x01\x00\x18\x00", 4); // one plane, 24 bits
    PutU32(bmp, 0);
    PutU32(bmp, pixels);
    PutU32(bmp, 2835);
    PutU32(bmp, 2835);
    PutU32(bmp, 0);
    PutU32(bmp, 0);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            bmp.push_back(char((seed * 37 + x * 13) & 0xFF));
            bmp.push_back(char((seed * 11 + y * 17) & 0xFF));
            bmp.push_back(char((seed * 5 + x * y) & 0xFF));
        }
    return bmp;
}

std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head>\n<body>\n" + body + "</body></html>\n";
}

// The generated site and its eBook, made once.
struct Site {
    fs::path folder;   // private folder: site, eBook, registry
    fs::path root;     // the site
    fs::path home;     // its home page
    fs::path ebook;    // the compiled eBook
    fs::path registry; // the registry file of every run
    size_t files = 0;
    uintmax_t sourceBytes = 0, ebookBytes = 0;
    double compileSeconds = 0;

    ~Site() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

// `files` files: the home page and its picture, then folders of 100 files each, seven
// pages to three pictures; every page links to its neighbours and shows a picture.
void Generate(const fs::path& root, size_t files) {
    fs::create_directories(root);
    std::string links;
    size_t made = 2, folderCount = 0;
    std::vector<std::pair<fs::path, std::string>> pending;
    for (size_t folder = 0; made < files; ++folder) {
        char name[32];
        std::snprintf(name, sizeof name, "part%03zu", folder);
        fs::create_directories(root / name);
        links += std::string("<li><a href=\"") + name + "/page00.html\">Part " +
                 std::to_string(folder + 1) + "</a></li>\n";
        ++folderCount;
        for (size_t i = 0; i < 100 && made < files; ++i, ++made) {
            char file[32];
            if (i % 10 < 7) {
                std::snprintf(file, sizeof file, "page%02zu.html", i);
                std::string body = "<h1>Part " + std::to_string(folder + 1) + ", page " +
                                   std::to_string(i + 1) + "</h1>\n<img src=\"pic" +
                                   std::to_string(i / 10) + "7.bmp\" alt=\"\">\n";
                for (int p = 0; p < 6; ++p)
                    body += "<p>Paragraph " + std::to_string(p + 1) +
                            " of a small page: words enough to make a page of a site look "
                            "like text, with a <a href=\"../index.html\">link home</a>.</p>\n";
                body += "<p><a href=\"page00.html\">first</a></p>\n";
                WriteFile(root / name / file, Page("Page " + std::to_string(i), body));
            } else {
                std::snprintf(file, sizeof file, "pic%02zu.bmp", i);
                WriteFile(root / name / file, Picture(uint32_t(folder * 100 + i)));
            }
        }
    }
    WriteFile(root / "home.bmp", Picture(7));
    WriteFile(root / "index.html",
              Page("Start-up site", "<h1>Start-up site</h1>\n<img src=\"home.bmp\" alt=\"\">\n"
                                    "<p>" +
                                        std::to_string(folderCount) + " parts.</p>\n<ul>\n" +
                                        links + "</ul>\n"));
}

// Environment of a child: ours with `extra` laid over it.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!extra.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : extra)
        env.push_back(name + "=" + value);
    return env;
}

struct Child {
    int status = -1;
    std::string output; // standard error
};

// Runs `args` with its standard error read here; `onLine` sees each line as it arrives.
Child Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra,
          const std::function<void(const std::string&)>& onLine, int timeoutSeconds) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> env = ChildEnvironment(extra);
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(spawned));
    }

    Child child;
    std::string line;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    bool exited = false;
    for (;;) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        int ready = poll(&fd, 1, 50);
        if (ready > 0) {
            char buffer[4096];
            ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break; // every writer has gone
            for (ssize_t i = 0; i < n; ++i) {
                child.output.push_back(buffer[i]);
                if (buffer[i] != '\n') {
                    line.push_back(buffer[i]);
                    continue;
                }
                if (onLine) onLine(line);
                line.clear();
            }
        }
        // The engine's helper processes may keep the pipe open a little longer.
        if (!exited && waitpid(pid, &child.status, WNOHANG) == pid) exited = true;
        if (exited && ready <= 0) break;
        if (!exited && Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &child.status, 0);
            exited = true;
            child.output += "\n(stopped after " + std::to_string(timeoutSeconds) + " s)\n";
        }
    }
    close(pipeFds[0]);
    if (!exited) waitpid(pid, &child.status, 0);
    return child;
}

const Site& TheSite() {
    // Removed with its folder when the program ends.
    static std::unique_ptr<Site> site = [] {
        auto s = std::make_unique<Site>();
        std::string templ = (fs::temp_directory_path() / "fwstartupbench-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        s->folder = templ;
        s->root = s->folder / "site";
        s->home = s->root / "index.html";
        s->ebook = s->folder / "site-ebook";
        s->registry = s->folder / "registry.db";
        s->files = EnvCount("FW_STARTUP_FILES", 10000);
        Generate(s->root, s->files);
        for (const auto& e : fs::recursive_directory_iterator(s->root))
            if (e.is_regular_file()) s->sourceBytes += e.file_size();

        Clock::time_point start = Clock::now();
        Child compile = Run({Program(), "compile", s->home.string(), "-o", s->ebook.string()},
                            {{"FOLIOWEAVER_REGISTRY", s->registry.string()}}, nullptr, 600);
        s->compileSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (compile.status != 0 || !fs::exists(s->ebook))
            throw std::runtime_error("compile failed: " + compile.output);
        s->ebookBytes = fs::file_size(s->ebook);

        // The authoring window reopens the page open at its last close.
        fw::Registry registry(s->registry.string());
        if (!registry.WriteString(std::string(fw::kCompileOptionsKey) + "OpenFile", "Name",
                                  s->home.string()))
            throw std::runtime_error("cannot write " + s->registry.string());
        return s;
    }();
    return *site;
}

struct FirstPage {
    double ms = -1;     // measured here
    double selfMs = -1; // the window's own figure
};

// One start of `program` (no arguments) until its first page is shown.
FirstPage StartUntilFirstPage(const std::string& program, const Site& site) {
    FirstPage result;
    const std::string prefix = "first page shown: ";
    Clock::time_point start = Clock::now();
    Child child = Run(
        {program},
        {{"QT_QPA_PLATFORM", "offscreen"},
         {"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox"},
         {"FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE", "1"},
         {"FOLIOWEAVER_REGISTRY", site.registry.string()}},
        [&](const std::string& line) {
            if (result.ms >= 0 || !line.starts_with(prefix)) return;
            result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            result.selfMs = std::atof(line.c_str() + prefix.size());
        },
        120);
    if (result.ms < 0 || child.status != 0)
        throw std::runtime_error(program + " showed no first page:\n" + child.output);
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_FirstPage(benchmark::State& state) {
    std::vector<double> ebook, disk, ebookSelf, diskSelf;
    try {
        const Site& site = TheSite();
        // Once each untimed: the files are in the page cache from then on.
        StartUntilFirstPage(site.ebook.string(), site);
        StartUntilFirstPage(Program(), site);
        bool ebookFirst = true;
        for (auto _ : state) {
            for (int turn = 0; turn < 2; ++turn) {
                bool isEBook = (turn == 0) == ebookFirst;
                FirstPage f = StartUntilFirstPage(isEBook ? site.ebook.string() : Program(), site);
                (isEBook ? ebook : disk).push_back(f.ms);
                (isEBook ? ebookSelf : diskSelf).push_back(f.selfMs);
                if (isEBook) state.SetIterationTime(f.ms / 1000);
            }
            ebookFirst = !ebookFirst;
        }
        state.counters["files"] = double(site.files);
        state.counters["source_MB"] = double(site.sourceBytes) / 1e6;
        state.counters["ebook_MB"] = double(site.ebookBytes) / 1e6;
        state.counters["compile_s"] = site.compileSeconds;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["ebook_ms"] = Median(ebook);
    state.counters["disk_ms"] = Median(disk);
    state.counters["ratio"] = Median(ebook) / Median(disk);
    state.counters["ebook_self_ms"] = Median(ebookSelf);
    state.counters["disk_self_ms"] = Median(diskSelf);
    state.counters["self_ratio"] = Median(ebookSelf) / Median(diskSelf);
    std::vector<double> pairs; // eBook over disk within each round
    for (size_t i = 0; i < ebook.size() && i < disk.size(); ++i)
        pairs.push_back(ebook[i] / disk[i]);
    state.counters["pair_ratio"] = Median(pairs);
    state.counters["min_ratio"] =
        *std::min_element(ebook.begin(), ebook.end()) / *std::min_element(disk.begin(), disk.end());
}

BENCHMARK(BM_FirstPage)
    ->Iterations(int64_t(EnvCount("FW_STARTUP_ROUNDS", 15)))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
