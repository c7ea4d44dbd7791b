#include "core/TempFiles.h"

#include "core/PathOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

struct PrivateFolder {
    std::string path;
    pid_t owner = 0;
};

// Never destroyed: the exit handler may still need it after static destructors ran.
PrivateFolder* gFolder = nullptr;

void RemoveFolderAtExit() {
    // A child made by fork() shares the parent's folder; only the creator removes it.
    if (!gFolder || gFolder->owner != getpid()) return;
    std::error_code ec;
    std::filesystem::remove_all(gFolder->path, ec);
}

PrivateFolder* CreateFolder() {
    std::string base = "/tmp";
    if (const char* t = std::getenv("TMPDIR"); t && *t == '/') base = t;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string templ = base + "/folioweaver-XXXXXX";
    if (!mkdtemp(templ.data())) // mode 0700, a fresh random name
        throw std::runtime_error("Cannot create the temporary folder in " + base + ": " +
                                 std::strerror(errno));
    auto* folder = new PrivateFolder{templ, getpid()};
    std::atexit(RemoveFolderAtExit);
    return folder;
}

std::mutex gFolderLock;

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

const std::string& TempFolder() {
    std::lock_guard guard(gFolderLock);
    if (!gFolder) gFolder = CreateFolder();
    return gFolder->path;
}

std::string TempFileName() {
    static std::mutex lock;
    static std::mt19937 random{std::random_device{}()};
    static std::set<std::string> issued;
    const std::string& folder = TempFolder();
    std::lock_guard guard(lock);
    std::uniform_int_distribution<std::int32_t> number(0, 2147483646);
    for (;;) {
        const std::string digits = std::to_string(number(random)).substr(0, 8);
        std::string name = folder + "/" + digits;
        if (issued.count(name) || Exists(name)) continue;
        issued.insert(name);
        return name;
    }
}

void TTempFiles::Add(const std::string& path) {
    std::lock_guard guard(lock_);
    if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
}

std::vector<std::string> TTempFiles::Paths() const {
    std::lock_guard guard(lock_);
    return paths_;
}

void TTempFiles::DeleteAll() {
    std::vector<std::string> paths;
    {
        std::lock_guard guard(lock_);
        paths.swap(paths_);
    }
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        ::unlink(it->c_str());
}

TTempFiles& TempFiles() {
    static TTempFiles list;
    return list;
}

void DeleteTempFiles() {
    TempFiles().DeleteAll();
}

std::string ExtractToTemp(std::string_view path, std::span<const std::uint8_t> bytes,
                          TTempFiles& list) {
    const std::string_view name = FileNamePart(path);
    if (bytes.empty() || name.empty() || name == "." || name == "..") return {};
    const std::string target = TempFolder() + "/" + std::string(name);
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::runtime_error("Cannot create file " + target);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(target.c_str());
            throw std::runtime_error("Cannot write file " + target);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        ::unlink(target.c_str());
        throw std::runtime_error("Cannot write file " + target);
    }
    list.Add(target);
    return target;
}

std::string ExtractToTemp(std::string_view path, const FileBytesReader& read, TTempFiles& list) {
    const std::vector<std::uint8_t> bytes = read(path);
    return ExtractToTemp(path, bytes, list);
}

std::vector<std::uint8_t> ReadDiskFile(std::string_view path) {
    std::ifstream in(std::string(path), std::ios::binary);
    if (!in) return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

} // namespace fw
