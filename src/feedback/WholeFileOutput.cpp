/*
 * Writes a file by creating a uniquely named temporary beside the target, then writing and syncing
 * every byte, closing it and renaming it over the target. Each failure after the temporary exists
 * unlinks it before throwing through Fail, so the target changes only at the final rename.
 */
#include "feedback/WholeFileOutput.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fw::feedback {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(const std::string& path, int error) {
    throw std::runtime_error("Cannot write " + path + ": " + std::strerror(error));
}

} // namespace

void WriteWholeFileLocal(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string name = NameOf(path);
    // A path ending in a slash, or naming . or .., has no file name to write: "out/" gives an
    // empty name.
    if (name.empty() || name == "." || name == "..") Fail(path, EISDIR);
    // The temporary lies in the target's folder, so the rename stays on one file system; "x" gives
    // "./.x.XXXXXX".
    std::string pattern = FolderOf(path) + "/." + name + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // mode 0600, a fresh name
    if (fd < 0) Fail(path, errno);
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.data());
        Fail(path, error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns zero makes no progress, so it is reported as EIO instead of
        // looping.
        if (n <= 0) fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) fail(errno);
    // A failed close has already released the descriptor, so this path unlinks without the lambda,
    // which would close it a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.data());
        Fail(path, error);
    }
    if (::rename(temp.data(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.data());
        Fail(path, error);
    }
}

} // namespace fw::feedback
