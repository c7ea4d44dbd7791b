#include "core/TempFiles.h"

#include "core/FolderRemovalOnSignal.h"
#include "core/PathOps.h"
#include "core/Utf8.h"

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
        throw FileError("Cannot create the temporary folder in " + base + ": " +
                        std::strerror(errno));
    auto* folder = new PrivateFolder{templ, getpid()};
    std::atexit(RemoveFolderAtExit);
    RemoveFolderOnTerminationSignals(templ);
    return folder;
}

std::mutex gFolderLock;

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Characters that control the terminal or the layout of text rather than show a glyph.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

constexpr std::size_t kMaxNameBytes = 255;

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

void TempCopies::Add(const std::string& path) {
    std::lock_guard guard(lock_);
    if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
}

std::vector<std::string> TempCopies::Paths() const {
    std::lock_guard guard(lock_);
    return paths_;
}

void TempCopies::DeleteAll() {
    std::vector<std::string> paths;
    {
        std::lock_guard guard(lock_);
        paths.swap(paths_);
    }
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        ::unlink(it->c_str());
}

TempCopies& TempFiles() {
    static TempCopies list;
    return list;
}

void DeleteTempFiles() {
    TempFiles().DeleteAll();
}

std::string SafeTempName(std::string_view path) {
    std::string_view raw = path;
    if (const std::size_t slash = raw.find_last_of("/\\"); slash != std::string_view::npos)
        raw = raw.substr(slash + 1);
    std::string name;
    name.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(raw.substr(i), code);
        if (length == 0 || IsControl(code)) {
            name += '_';
            i += length == 0 ? 1 : length;
        } else {
            name.append(raw.substr(i, length));
            i += length;
        }
    }
    if (name == "." || name == "..") return {};
    if (name.size() > kMaxNameBytes) {
        const std::string_view extension = FileExtension(name);
        if (extension.size() < kMaxNameBytes / 2) {
            const std::string_view stem =
                std::string_view(name).substr(0, name.size() - extension.size());
            name = std::string(CutToBytes(stem, kMaxNameBytes - extension.size())) +
                   std::string(extension);
        } else {
            name = std::string(CutToBytes(name, kMaxNameBytes));
        }
    }
    return name;
}

std::string ExtractToTemp(std::string_view path, std::span<const std::uint8_t> bytes,
                          TempCopies& list) {
    const std::string name = SafeTempName(path);
    if (bytes.empty() || name.empty()) return {};
    const std::string target = TempFolder() + "/" + name;
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw FileError("Cannot create file " + target);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(target.c_str());
            throw FileError("Cannot write file " + target);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        ::unlink(target.c_str());
        throw FileError("Cannot write file " + target);
    }
    list.Add(target);
    return target;
}

std::string ExtractToTemp(std::string_view path, const FileBytesReader& read, TempCopies& list) {
    const std::vector<std::uint8_t> bytes = read(path);
    return ExtractToTemp(path, bytes, list);
}

} // namespace fw
