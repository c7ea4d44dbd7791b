#pragma once
// Running the built program in the tests: command lines with quoted arguments, standard
// output and error captured, a temporary folder and a registry of the test's own.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fw::test {

// A folder of the test's own with a lower-case path, removed at the end.
class AppTempDir {
public:
    AppTempDir() {
        static unsigned counter = 0;
        const std::string base = std::filesystem::temp_directory_path().string() + "/fwapp-" +
                                 std::to_string(::getpid()) + "-";
        for (;;) {
            path_ = base + std::to_string(++counter);
            if (::mkdir(path_.c_str(), 0700) == 0) break;
            if (errno != EEXIST) throw std::runtime_error("cannot create " + path_);
        }
    }
    ~AppTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    AppTempDir(const AppTempDir&) = delete;
    AppTempDir& operator=(const AppTempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

inline std::vector<uint8_t> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string SlurpText(const std::string& path) {
    auto b = Slurp(path);
    return std::string(b.begin(), b.end());
}

inline void Spill(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs the program with `args`; `registry` becomes FOLIOWEAVER_REGISTRY.
inline RunResult RunProgram(const std::vector<std::string>& args, const std::string& registry,
                            const std::string& scratch) {
    std::string command = "FOLIOWEAVER_REGISTRY=" + Quote(registry) + " " + Quote(FW_PROGRAM);
    for (const auto& a : args)
        command += " " + Quote(a);
    command +=
        " >" + Quote(scratch + "/stdout") + " 2>" + Quote(scratch + "/stderr") + " </dev/null";
    RunResult r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = SlurpText(scratch + "/stdout");
    r.err = SlurpText(scratch + "/stderr");
    return r;
}

} // namespace fw::test
