#include "core/NamedLock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fw {

namespace {

// A folder that belongs to this user alone: owned by us, no symbolic link, no one else
// may write into it.
bool IsPrivateFolder(const std::string& dir) {
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0022) == 0;
}

std::string LockFolder() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') {
        if (IsPrivateFolder(run)) return run;
    }
    std::string base = "/tmp";
    if (const char* t = std::getenv("TMPDIR"); t && *t == '/') base = t;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string dir = base + "/folioweaver-" + std::to_string(geteuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(dir) ? dir : std::string();
}

int OpenLockFile(std::string_view name) {
    const std::string path = NamedLock::LockFilePath(name);
    if (path.empty()) return -1;
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Takes the lock on `fd`, waiting at most `timeoutMs` (negative: as long as it takes).
bool WaitForLock(int fd, int timeoutMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        const auto now = Clock::now();
        if (timeoutMs >= 0 && now >= deadline) return false;
        auto wait = pause;
        if (timeoutMs >= 0)
            wait = std::min(wait,
                            std::chrono::duration_cast<std::chrono::microseconds>(deadline - now));
        std::this_thread::sleep_for(wait);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    }
}

} // namespace

std::string NamedLock::LockFilePath(std::string_view name) {
    const std::string dir = LockFolder();
    if (dir.empty()) return {};
    std::string file;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        file += plain ? c : '_';
    }
    if (file.empty() || file.front() == '.') file.insert(0, "_");
    return dir + "/" + file + ".lock";
}

NamedLock::NamedLock(std::string_view name, int timeoutMs) {
    fd_ = OpenLockFile(name);
    if (fd_ < 0) return;
    if (WaitForLock(fd_, timeoutMs)) {
        acquired_ = true;
        return;
    }
    ::close(fd_);
    fd_ = -1;
}

NamedLock::~NamedLock() {
    Release();
}

void NamedLock::Release() {
    if (fd_ >= 0) {
        if (acquired_) ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
    acquired_ = false;
}

NamedLockFile::~NamedLockFile() {
    Unlock();
    if (fd_ >= 0) ::close(fd_);
}

bool NamedLockFile::Lock(int timeoutMs) {
    if (fd_ < 0) fd_ = OpenLockFile(name_);
    if (fd_ < 0) return false;
    locked_ = WaitForLock(fd_, timeoutMs);
    return locked_;
}

void NamedLockFile::Unlock() {
    if (locked_) ::flock(fd_, LOCK_UN);
    locked_ = false;
}

} // namespace fw
