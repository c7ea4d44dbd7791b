#pragma once
// Writing the program's binary formats: fixed-width little-endian integers and byte runs,
// appended to a byte vector or written to an open file (an output file's temporary file)
// at its current position. A failed write
// throws FileError naming the output.

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class ByteWriter {
public:
    // Appends to `out`; positions count from the start of `out` (bytes already in it
    // included).
    explicit ByteWriter(std::vector<uint8_t>& out, std::string name = "memory");
    // Writes to an open file from its current position; positions are file offsets. The
    // file stays the caller's.
    ByteWriter(std::FILE* file, std::string name);

    ByteWriter(ByteWriter&&) noexcept;
    ByteWriter& operator=(ByteWriter&&) = delete;
    ~ByteWriter();

    const std::string& name() const { return name_; }
    // Offset of the next byte written.
    uint64_t position() const { return pos_; }
    // Offset after the last byte written (past position() after a Seek back).
    uint64_t end() const { return end_; }

    void WriteU8(uint8_t v);
    void WriteU16(uint16_t v);
    void WriteI32(int32_t v);
    void WriteU32(uint32_t v);
    void WriteBytes(const void* data, size_t n);
    void WriteBytes(std::span<const uint8_t> data) { WriteBytes(data.data(), data.size()); }
    void WriteText(std::string_view text) { WriteBytes(text.data(), text.size()); }
    void WriteZeros(size_t n);

    // Moves the write position to `position` at most the offset after the last byte
    // written, so that later writes replace the bytes there (a header filled in once what
    // follows it is known).
    void Seek(uint64_t position);

    // Pushes buffered bytes to the file.
    void Flush();

private:
    [[noreturn]] void FailWrite() const;

    std::string name_;
    std::vector<uint8_t>* vector_ = nullptr;
    std::FILE* file_ = nullptr;
    uint64_t pos_ = 0;
    uint64_t end_ = 0; // offset after the last byte written
};

} // namespace fw
