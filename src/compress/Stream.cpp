#include "compress/Stream.h"

#include "compress/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fw::compress {

size_t SpanStream::Read(uint8_t* dst, size_t max) {
    size_t n = std::min(max, data_.size() - pos_);
    if (n) std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

void SpanStream::Write(const uint8_t*, size_t) {
    throw StreamError("stream is read-only");
}

void SpanStream::Seek(uint64_t position) {
    if (position > data_.size()) throw StreamError("seek beyond the end of the stream");
    pos_ = static_cast<size_t>(position);
}

size_t VectorStream::Read(uint8_t* dst, size_t max) {
    if (pos_ >= data_.size()) return 0;
    size_t n = std::min(max, data_.size() - pos_);
    if (n) std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

void VectorStream::Write(const uint8_t* src, size_t n) {
    if (!n) return;
    if (pos_ == data_.size()) {
        data_.insert(data_.end(), src, src + n);
    } else {
        if (pos_ + n > data_.size()) data_.resize(pos_ + n);
        std::memcpy(data_.data() + pos_, src, n);
    }
    pos_ += n;
}

void VectorStream::Seek(uint64_t position) {
    if (position > data_.size()) throw StreamError("seek beyond the end of the stream");
    pos_ = static_cast<size_t>(position);
}

void VectorStream::Reserve(uint64_t n) {
    uint64_t want = static_cast<uint64_t>(pos_) + n;
    if (want > data_.capacity() && want <= data_.max_size())
        data_.reserve(static_cast<size_t>(want));
}

FileStream::FileStream(const std::string& path) : path_(path) {
    // Without waiting: a FIFO opened for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) Fail("cannot open");
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        Fail("cannot open");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = 0;
        Fail("not a regular file");
    }
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
        ::close(fd);
        Fail("cannot open");
    }
}

FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

void FileStream::Fail(const char* what) const {
    std::string message = path_ + ": " + what;
    if (errno) message += std::string(": ") + std::strerror(errno);
    throw StreamError(message);
}

size_t FileStream::Read(uint8_t* dst, size_t max) {
    size_t n = std::fread(dst, 1, max, file_);
    if (n < max && std::ferror(file_)) Fail("read failed");
    return n;
}

void FileStream::Write(const uint8_t*, size_t) {
    errno = 0;
    Fail("opened for reading only");
}

uint64_t FileStream::Position() const {
    long long p = ftello(file_);
    if (p < 0) Fail("cannot tell position");
    return static_cast<uint64_t>(p);
}

void FileStream::Seek(uint64_t position) {
    if (fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) Fail("seek failed");
}

uint64_t FileStream::Size() const {
    long long here = ftello(file_);
    if (here < 0 || fseeko(file_, 0, SEEK_END) != 0) Fail("cannot find size");
    long long end = ftello(file_);
    if (end < 0 || fseeko(file_, here, SEEK_SET) != 0) Fail("cannot find size");
    return static_cast<uint64_t>(end);
}

} // namespace fw::compress
