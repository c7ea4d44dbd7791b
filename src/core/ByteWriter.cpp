/*
 * Implements the little-endian writer over a byte vector or over a C FILE starting at its current
 * offset. Every integer or zero write ends in WriteBytes, which advances pos_ and raises end_ to
 * the furthest byte written. Seek moves back within what has been written, so that a header can be
 * filled in before writing continues at end(). A moved-from writer has neither target and throws
 * on any write.
 */
#include "core/ByteWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace fw {

ByteWriter::ByteWriter(std::vector<uint8_t>& out, std::string name)
    : name_(std::move(name)), vector_(&out), pos_(out.size()), end_(out.size()) {}

ByteWriter::ByteWriter(std::FILE* file, std::string name) : name_(std::move(name)), file_(file) {
    // ftello supplies the starting offset; when it fails, FailWrite reports it with errno's text.
    const off_t at = ftello(file);
    if (at < 0) FailWrite();
    pos_ = end_ = static_cast<uint64_t>(at);
}

ByteWriter::ByteWriter(ByteWriter&& other) noexcept
    : name_(std::move(other.name_)), vector_(std::exchange(other.vector_, nullptr)),
      file_(std::exchange(other.file_, nullptr)), pos_(other.pos_), end_(other.end_) {}

ByteWriter::~ByteWriter() = default;

void ByteWriter::FailWrite() const {
    throw FileError(name_ + ": cannot write at offset " + std::to_string(pos_) + ": " +
                    std::strerror(errno));
}

void ByteWriter::WriteBytes(const void* data, size_t n) {
    if (n == 0) return;
    if (vector_) {
        const auto* p = static_cast<const uint8_t*>(data);
        // Bytes before the end replace what is there (after a Seek back).
        const size_t over = static_cast<size_t>(std::min<uint64_t>(n, vector_->size() - pos_));
        std::copy_n(p, over, vector_->begin() + static_cast<std::ptrdiff_t>(pos_));
        vector_->insert(vector_->end(), p + over, p + n);
    } else if (file_) {
        if (std::fwrite(data, 1, n, file_) != n) FailWrite();
    } else {
        throw FileError(name_ + ": write after the writer was moved");
    }
    pos_ += n;
    // end_ keeps its maximum, so writing after a Seek back never lowers end().
    end_ = std::max(end_, pos_);
}

void ByteWriter::Seek(uint64_t position) {
    // Only offsets up to end_ are allowed, so no gap can appear between written bytes.
    if (position > end_) {
        throw FileError(name_ + ": cannot move to offset " + std::to_string(position) +
                        ", past the " + std::to_string(end_) + " bytes written");
    }
    if (file_) {
        if (fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
            // pos_ is set first so that the message names the offset that could not be reached.
            pos_ = position;
            FailWrite();
        }
    } else if (!vector_) {
        throw FileError(name_ + ": cannot move the write position");
    }
    pos_ = position;
}

void ByteWriter::WriteU8(uint8_t v) {
    WriteBytes(&v, 1);
}

void ByteWriter::WriteU16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    WriteBytes(b, 2);
}

void ByteWriter::WriteU32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    WriteBytes(b, 4);
}

void ByteWriter::WriteI32(int32_t v) {
    WriteU32(static_cast<uint32_t>(v));
}

void ByteWriter::WriteZeros(size_t n) {
    static const uint8_t zeros[256] = {};
    while (n > 0) {
        // Zeros are written in chunks of at most 256 bytes from a static zeroed array: a count of
        // 600 writes 256, 256 and then 88.
        const size_t k = n < sizeof zeros ? n : sizeof zeros;
        WriteBytes(zeros, k);
        n -= k;
    }
}

void ByteWriter::Flush() {
    // A vector writer has nothing to flush.
    if (file_ && std::fflush(file_) != 0) FailWrite();
}

} // namespace fw
