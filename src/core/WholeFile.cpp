#include "core/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

class Fd {
public:
    explicit Fd(const std::string& path) : path_(path) {
        // Opened without waiting, so that a FIFO in the file's place cannot hang the read.
        do {
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) Fail();
        struct stat st {};
        if (::fstat(fd_, &st) != 0) Fail();
        if (!S_ISREG(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            throw FileError("cannot read " + path_ + ": not a regular file");
        }
        size_ = uint64_t(st.st_size);
    }
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    uint64_t Size() const { return size_; }
    // Up to n bytes; 0 at the end.
    size_t Read(uint8_t* dst, size_t n) {
        for (;;) {
            const ssize_t got = ::read(fd_, dst, n);
            if (got >= 0) return size_t(got);
            if (errno != EINTR) Fail();
        }
    }
    [[noreturn]] void Fail() const {
        throw FileError("cannot read " + path_ + ": " + std::strerror(errno));
    }

private:
    std::string path_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

} // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t limit) {
    Fd fd(path);
    const uint64_t expected = fd.Size();
    std::vector<uint8_t> bytes;
    bytes.resize(size_t(std::min(expected, limit)));
    size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() >= limit) break;
            // The file grew, or its size is not known: read on in steps.
            bytes.resize(size_t(std::min<uint64_t>(limit, bytes.size() + 65536)));
        }
        const size_t got = fd.Read(bytes.data() + have, bytes.size() - have);
        if (got == 0) break;
        have += got;
    }
    bytes.resize(have);
    return bytes;
}

uint64_t CopyWholeFile(const std::string& path, ByteWriter& out) {
    Fd fd(path);
    std::vector<uint8_t> buffer(1 << 20);
    uint64_t total = 0;
    for (;;) {
        const size_t got = fd.Read(buffer.data(), buffer.size());
        if (got == 0) break;
        out.WriteBytes(buffer.data(), got);
        total += got;
    }
    return total;
}

} // namespace fw
