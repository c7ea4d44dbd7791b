#pragma once
// A private temporary folder for a test, and files written and read whole.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fw::test {

// A folder of the test's own, removed with everything in it at the end. Its path is in
// lower case, so catalog names (lower-cased paths) name the files themselves.
class TempDir {
public:
    TempDir() {
        static unsigned counter = 0;
        const std::string base = std::filesystem::temp_directory_path().string() + "/fwtest-" +
                                 std::to_string(::getpid()) + "-";
        for (;;) {
            path_ = base + std::to_string(++counter) + "-" + std::to_string(std::rand() % 100000);
            if (::mkdir(path_.c_str(), 0700) == 0) break;
            if (errno != EEXIST) throw std::runtime_error("cannot create " + path_);
        }
    }
    ~TempDir() {
        std::error_code ec;
        // Make everything removable again (tests take permissions away).
        for (auto it = std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink())
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A file that is no settings store (4 KB of 'J'), for the errors of a store that cannot be
// used; returns its path.
inline std::string WriteJunkStore(const std::string& path) {
    WriteFile(path, std::string(4096, 'J'));
    return path;
}

inline std::string ReadText(const std::string& path) {
    auto bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace fw::test
