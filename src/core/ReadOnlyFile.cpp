/*
 * Wraps one POSIX descriptor, opened by Open and read with pread, which takes an explicit offset,
 * so concurrent ReadAt calls need no lock. Open accepts only a regular file before handing out a
 * shared_ptr; the descriptor closes when the last owner drops it. Each instance draws its id from
 * one process-wide atomic counter.
 */
#include "core/ReadOnlyFile.h"

#include "core/Error.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {
// Starts at 1, so id 0, the default file of a ReadAheadSlot, never names an open file.
std::atomic<std::uint64_t> gNextId{1};
} // namespace

std::shared_ptr<const ReadOnlyFile> ReadOnlyFile::Open(const std::string& path) {
    int fd;
    // Without waiting: a FIFO named in a file's place would wait for a writer.
    do {
        // open is retried when a signal interrupts it.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw FormatError(path + ": cannot open: " + std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        throw FormatError(path + ": cannot open: " + std::strerror(error));
    }
    // Checked after opening; O_NONBLOCK lets a FIFO open without blocking, and fstat then rejects
    // it.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FormatError(path + ": cannot open: not a regular file");
    }
    return std::shared_ptr<const ReadOnlyFile>(new ReadOnlyFile(path, fd));
}

ReadOnlyFile::ReadOnlyFile(std::string path, int fd)
    : path_(std::move(path)), fd_(fd), id_(gNextId.fetch_add(1)) {}

ReadOnlyFile::~ReadOnlyFile() {
    ::close(fd_);
}

std::uint64_t ReadOnlyFile::Size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        throw FormatError(path_ + ": cannot find the file size: " + std::strerror(errno));
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* dst, std::size_t n) const {
    auto* out = static_cast<unsigned char*>(dst);
    std::size_t done = 0;
    while (done < n) {
        // pread may return fewer bytes than asked; the loop resumes at offset + done until n bytes
        // or the end of the file, and retries on EINTR.
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw FormatError(path_ + ": read of " + std::to_string(n) + " bytes at offset " +
                              std::to_string(offset) + " failed: " + std::strerror(errno));
        if (got == 0) break; // the end of the file
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace fw
