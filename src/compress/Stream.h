#pragma once
// Seekable byte streams for the stored-item operations: the source of CompressStream and
// ExpandStream and their destination. Positions and sizes are byte counts from the start.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace fw::compress {

class Stream {
public:
    virtual ~Stream() = default;
    // Copies up to `max` bytes from the current position; returns how many (0 at the end).
    virtual size_t Read(uint8_t* dst, size_t max) = 0;
    // Writes `n` bytes at the current position, overwriting or extending the stream.
    virtual void Write(const uint8_t* src, size_t n) = 0;
    virtual uint64_t Position() const = 0;
    virtual void Seek(uint64_t position) = 0;
    virtual uint64_t Size() const = 0;
    // A hint that about `n` more bytes will be written: in-memory streams reserve room.
    virtual void Reserve(uint64_t /*n*/) {}
};

// Read-only bytes in memory that the stream does not own. Writing throws.
class SpanStream final : public Stream {
public:
    explicit SpanStream(std::span<const uint8_t> data) : data_(data) {}
    size_t Read(uint8_t* dst, size_t max) override;
    void Write(const uint8_t* src, size_t n) override;
    uint64_t Position() const override { return pos_; }
    void Seek(uint64_t position) override;
    uint64_t Size() const override { return data_.size(); }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

// A read-write stream over a vector that the caller owns; starts at position `position`.
class VectorStream final : public Stream {
public:
    explicit VectorStream(std::vector<uint8_t>& data, size_t position = 0)
        : data_(data), pos_(position) {}
    size_t Read(uint8_t* dst, size_t max) override;
    void Write(const uint8_t* src, size_t n) override;
    uint64_t Position() const override { return pos_; }
    void Seek(uint64_t position) override;
    uint64_t Size() const override { return data_.size(); }
    void Reserve(uint64_t n) override;

private:
    std::vector<uint8_t>& data_;
    size_t pos_;
};

// A stream that owns its bytes.
class MemoryStream final : public Stream {
public:
    MemoryStream() : inner_(bytes_) {}
    explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), inner_(bytes_) {}
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    size_t Read(uint8_t* dst, size_t max) override { return inner_.Read(dst, max); }
    void Write(const uint8_t* src, size_t n) override { inner_.Write(src, n); }
    uint64_t Position() const override { return inner_.Position(); }
    void Seek(uint64_t position) override { inner_.Seek(position); }
    uint64_t Size() const override { return inner_.Size(); }
    void Reserve(uint64_t n) override { inner_.Reserve(n); }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    VectorStream inner_;
};

// A regular file opened for reading (a FIFO or a device named in its place is refused,
// never waited on); writing throws. Errors of the file system throw StreamError
// naming the file. Files are written through the program's output file instead.
class FileStream final : public Stream {
public:
    explicit FileStream(const std::string& path);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    size_t Read(uint8_t* dst, size_t max) override;
    void Write(const uint8_t* src, size_t n) override;
    uint64_t Position() const override;
    void Seek(uint64_t position) override;
    uint64_t Size() const override;

private:
    [[noreturn]] void Fail(const char* what) const;
    std::string path_;
    std::FILE* file_ = nullptr;
};

} // namespace fw::compress
