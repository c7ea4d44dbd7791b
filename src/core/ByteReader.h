#pragma once
// Reading the program's binary formats: fixed-width little-endian integers and byte
// runs, from bytes in memory or from a file. Every read is checked against what is left
// of the readable region, so a damaged file ends in a fw::FormatError that names the
// file, the place and the field ("site.exe: catalog entry 12: name length 300 exceeds
// 255") instead of a crash or an allocation of what the file merely claims.
//
// Positions are absolute (counted from the first byte of the file or buffer). The
// readable region is the whole input unless Restrict() narrows it.

#include "core/Error.h"
#include "core/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fw {

class ByteReader {
public:
    // Over bytes in memory; they are not copied and must outlive the reader. `name`
    // stands for the input in error messages (a file name, "profile" ...).
    ByteReader(std::span<const uint8_t> data, std::string name);
    // Over bytes in memory that the reader keeps.
    ByteReader(std::vector<uint8_t> data, std::string name);
    // Over a file, opened for reading (other processes may read and write it meanwhile).
    // Throws FormatError when it cannot be opened. The name in messages is `path`.
    static ByteReader OpenFile(const std::string& path);
    // Over a file opened before, read at absolute offsets (several readers may share one
    // open file, from any thread). The readable region is the file as large as it is now;
    // the name in messages is the file's path.
    explicit ByteReader(std::shared_ptr<const ReadOnlyFile> file);

    ByteReader(ByteReader&&) noexcept;
    ByteReader& operator=(ByteReader&&) noexcept;
    ~ByteReader();

    const std::string& name() const { return name_; }
    // Total size of the input (file size or buffer size), regardless of the region.
    uint64_t inputSize() const { return inputSize_; }
    // The readable region [begin(), end()).
    uint64_t begin() const { return begin_; }
    uint64_t end() const { return end_; }
    uint64_t position() const { return pos_; }
    uint64_t remaining() const { return end_ - pos_; }
    bool atEnd() const { return pos_ == end_; }

    // Narrows the readable region to [begin, end) (which must lie inside the current one)
    // and moves to `begin`.
    void Restrict(uint64_t begin, uint64_t end, std::string_view field);
    // Moves to an absolute position inside the region (the end itself included).
    void Seek(uint64_t pos, std::string_view field);
    void Skip(uint64_t n, std::string_view field);

    uint8_t ReadU8(std::string_view field);
    uint16_t ReadU16(std::string_view field);
    int32_t ReadI32(std::string_view field);
    uint32_t ReadU32(std::string_view field);
    // Exactly n bytes into dst.
    void ReadInto(void* dst, size_t n, std::string_view field);
    // n bytes; n is checked against remaining() before anything is allocated.
    std::vector<uint8_t> ReadBytes(uint64_t n, std::string_view field);
    std::string ReadText(uint64_t n, std::string_view field);

    // Throws unless n bytes are left: "<field>: needs n bytes at offset p, only r left".
    void Require(uint64_t n, std::string_view field) const;
    // Throws FormatError("<name>: <scopes>: <message>").
    [[noreturn]] void Fail(std::string_view message) const;
    // The message Fail() would throw.
    std::string Describe(std::string_view message) const;

    // Narrows the region while it lives (as Restrict) and restores the previous region on
    // leaving; the position stays where the reads left it.
    class Window {
    public:
        Window(ByteReader& reader, uint64_t begin, uint64_t end, std::string_view field);
        ~Window();
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;

    private:
        ByteReader& reader_;
        uint64_t begin_;
        uint64_t end_;
    };

    // Labels the reads made while it lives ("catalog entry 12"); labels nest.
    class Scope {
    public:
        Scope(ByteReader& reader, std::string label);
        // A label made only when a message needs it (for scopes opened per item of a
        // long list).
        Scope(ByteReader& reader, std::function<std::string()> label);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ByteReader& reader_;
        size_t index_;
    };

private:
    void Fetch(void* dst, size_t n);
    // Up to n bytes of the file at the position, read now; fails unless at least `needed`
    // arrive. Returns the count read; the position does not move.
    size_t FileRead(uint8_t* dst, size_t n, size_t needed);
    static constexpr size_t kFileBufferSize = 64 * 1024;

    std::string name_;
    std::vector<uint8_t> owned_;
    const uint8_t* data_ = nullptr;            // memory input
    std::shared_ptr<const ReadOnlyFile> file_; // file input
    uint64_t inputSize_ = 0;
    uint64_t begin_ = 0;
    uint64_t end_ = 0;
    uint64_t pos_ = 0;
    std::vector<std::variant<std::string, std::function<std::string()>>> scopes_;
    // File input is read through this buffer: the bytes at bufferStart_.
    std::vector<uint8_t> buffer_;
    uint64_t bufferStart_ = 0;
};

} // namespace fw
