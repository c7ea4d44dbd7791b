/*
 * Implements checked little-endian reads over bytes in memory (borrowed or owned) or over an open
 * file, where file bytes pass through a refillable buffer. Each typed read calls Require, which
 * checks the count against the region's end, and then Fetch, which copies the bytes and advances
 * the position. Errors go through Fail, which prefixes the input name and every open Scope label.
 * Window and Scope restore the previous region and label stack when destroyed, so they are meant
 * to nest.
 */
#include "core/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace fw {

ByteReader::ByteReader(std::span<const uint8_t> data, std::string name)
    : name_(std::move(name)), data_(data.data()), inputSize_(data.size()), end_(data.size()) {}

ByteReader::ByteReader(std::vector<uint8_t> data, std::string name)
    : name_(std::move(name)), owned_(std::move(data)) {
    // data_ points into owned_ only after the move into the member, and moving a vector keeps its
    // storage, so the pointer stays valid when the reader itself is moved.
    data_ = owned_.data();
    inputSize_ = end_ = owned_.size();
}

ByteReader ByteReader::OpenFile(const std::string& path) {
    return ByteReader(ReadOnlyFile::Open(path));
}

// data_ stays null for file input, which is how Fetch tells the two kinds apart; the region is
// fixed at the size the file has at this moment.
ByteReader::ByteReader(std::shared_ptr<const ReadOnlyFile> file)
    : name_(file->Path()), file_(std::move(file)) {
    inputSize_ = end_ = file_->Size();
}

ByteReader::ByteReader(ByteReader&& other) noexcept
    : name_(std::move(other.name_)), owned_(std::move(other.owned_)),
      data_(std::exchange(other.data_, nullptr)), file_(std::move(other.file_)),
      inputSize_(other.inputSize_), begin_(other.begin_), end_(other.end_), pos_(other.pos_),
      scopes_(std::move(other.scopes_)), buffer_(std::move(other.buffer_)),
      bufferStart_(other.bufferStart_) {}

ByteReader& ByteReader::operator=(ByteReader&& other) noexcept {
    if (this != &other) {
        name_ = std::move(other.name_);
        owned_ = std::move(other.owned_);
        data_ = std::exchange(other.data_, nullptr);
        file_ = std::move(other.file_);
        inputSize_ = other.inputSize_;
        begin_ = other.begin_;
        end_ = other.end_;
        pos_ = other.pos_;
        scopes_ = std::move(other.scopes_);
        buffer_ = std::move(other.buffer_);
        bufferStart_ = other.bufferStart_;
    }
    return *this;
}

ByteReader::~ByteReader() = default;

// For name "site.exe", scopes "catalog" and "entry 12" and message "bad", the result is "site.exe:
// catalog: entry 12: bad"; function labels are called only here, so their text is built only when
// a message is.
std::string ByteReader::Describe(std::string_view message) const {
    std::string text = name_;
    for (const auto& scope : scopes_) {
        text += ": ";
        if (const auto* label = std::get_if<std::string>(&scope))
            text += *label;
        else
            text += std::get<std::function<std::string()>>(scope)();
    }
    text += ": ";
    text += message;
    return text;
}

void ByteReader::Fail(std::string_view message) const {
    throw FormatError(Describe(message));
}

void ByteReader::Require(uint64_t n, std::string_view field) const {
    // Comparing n with remaining() rather than pos_ + n with end_ cannot overflow, even when n is
    // a huge length read from a damaged file.
    if (n <= remaining()) return;
    Fail(std::string(field) + ": needs " + std::to_string(n) + " bytes at offset " +
         std::to_string(pos_) + ", only " + std::to_string(remaining()) + " left");
}

void ByteReader::Restrict(uint64_t begin, uint64_t end, std::string_view field) {
    // The new region must lie inside the current one, so a region can only narrow: with 100 to 200
    // current, bytes 150 to 250 fail because 250 exceeds 200.
    if (begin < begin_ || begin > end || end > end_) {
        Fail(std::string(field) + ": bytes " + std::to_string(begin) + " to " +
             std::to_string(end) + " lie outside " + std::to_string(begin_) + " to " +
             std::to_string(end_));
    }
    begin_ = begin;
    end_ = end;
    pos_ = begin;
}

void ByteReader::Seek(uint64_t pos, std::string_view field) {
    // The end itself is accepted, which leaves atEnd() true.
    if (pos < begin_ || pos > end_) {
        Fail(std::string(field) + ": offset " + std::to_string(pos) + " lies outside " +
             std::to_string(begin_) + " to " + std::to_string(end_));
    }
    pos_ = pos;
}

void ByteReader::Skip(uint64_t n, std::string_view field) {
    Require(n, field);
    pos_ += n;
}

size_t ByteReader::FileRead(uint8_t* dst, size_t n, size_t needed) {
    size_t got = 0;
    try {
        got = file_->ReadAt(pos_, dst, n);
    } catch (const FormatError& e) {
        // The message names the file; the reader's own message names it with the scopes.
        std::string_view why = e.what();
        // For a file reader name_ is the path, so the path is stripped from the file's message to
        // keep Fail from naming the file twice.
        const std::string prefix = file_->Path() + ": ";
        if (why.starts_with(prefix)) why.remove_prefix(prefix.size());
        Fail(why);
    }
    if (got < needed) {
        // The file shrank since it was opened.
        Fail("read of " + std::to_string(needed) + " bytes at offset " + std::to_string(pos_) +
             " ended early: the file is shorter than when opened");
    }
    return got;
}

void ByteReader::Fetch(void* dst, size_t n) {
    if (n == 0) return;
    if (data_) {
        std::memcpy(dst, data_ + pos_, n);
    } else if (n >= kFileBufferSize / 2) {
        FileRead(static_cast<uint8_t*>(dst), n, n);
    } else {
        // Small reads (the fields of a catalog) come from the buffer, refilled at the
        // position with as much of the file as it holds.
        if (pos_ < bufferStart_ || pos_ + n > bufferStart_ + buffer_.size()) {
            buffer_.clear();
            // The refill is sized by inputSize_, not end_, so it may hold bytes past a Window's
            // end for reads made after that window closes.
            const uint64_t left = inputSize_ - pos_; // at least n: Require has checked
            buffer_.resize(static_cast<size_t>(std::min<uint64_t>(kFileBufferSize, left)));
            bufferStart_ = pos_;
            size_t got = 0;
            try {
                got = FileRead(buffer_.data(), buffer_.size(), n);
            } catch (...) {
                // bufferStart_ has already moved, so the buffer is emptied to keep the next hit
                // test from treating bytes that were never read as present.
                buffer_.clear();
                throw;
            }
            // The buffer is cut to the bytes that actually arrived; FileRead has made sure there
            // are at least n of them.
            buffer_.resize(got);
        }
        std::memcpy(dst, buffer_.data() + (pos_ - bufferStart_), n);
    }
    pos_ += n;
}

void ByteReader::ReadInto(void* dst, size_t n, std::string_view field) {
    Require(n, field);
    Fetch(dst, n);
}

uint8_t ByteReader::ReadU8(std::string_view field) {
    uint8_t b;
    ReadInto(&b, 1, field);
    return b;
}

uint16_t ByteReader::ReadU16(std::string_view field) {
    uint8_t b[2];
    ReadInto(b, 2, field);
    // The bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t ByteReader::ReadU32(std::string_view field) {
    uint8_t b[4];
    ReadInto(b, 4, field);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

int32_t ByteReader::ReadI32(std::string_view field) {
    // The bits are kept as they are: 0xFFFFFFFF becomes -1.
    return static_cast<int32_t>(ReadU32(field));
}

std::vector<uint8_t> ByteReader::ReadBytes(uint64_t n, std::string_view field) {
    Require(n, field);
    // Nothing is allocated until Require has passed, so a length larger than what is left fails
    // before any allocation.
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    Fetch(bytes.data(), bytes.size());
    return bytes;
}

std::string ByteReader::ReadText(uint64_t n, std::string_view field) {
    Require(n, field);
    std::string text(static_cast<size_t>(n), '\0');
    Fetch(text.data(), text.size());
    return text;
}

ByteReader::Window::Window(ByteReader& reader, uint64_t begin, uint64_t end, std::string_view field)
    : reader_(reader), begin_(reader.begin_), end_(reader.end_) {
    reader_.Restrict(begin, end, field);
}

ByteReader::Window::~Window() {
    reader_.begin_ = begin_;
    reader_.end_ = end_;
}

ByteReader::Scope::Scope(ByteReader& reader, std::string label)
    : reader_(reader), index_(reader.scopes_.size()) {
    reader_.scopes_.push_back(std::move(label));
}

ByteReader::Scope::Scope(ByteReader& reader, std::function<std::string()> label)
    : reader_(reader), index_(reader.scopes_.size()) {
    reader_.scopes_.emplace_back(std::move(label));
}

ByteReader::Scope::~Scope() {
    reader_.scopes_.resize(index_);
}

} // namespace fw
