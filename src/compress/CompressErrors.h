#pragma once
// Errors of the compression component. Messages are the component's own texts; callers
// print them as they stand.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace fw::compress {

// Every error of the component derives from this base.
class ECompressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The coded output would not save the header's size; CompressStream stores the data plain.
class EUnableToCompress : public ECompressError {
public:
    EUnableToCompress() : ECompressError("Could not compress data, will store instead") {}
};

class EInvalidHeaderArchiveType : public ECompressError {
public:
    EInvalidHeaderArchiveType()
        : ECompressError("Expand can't handle caMulti archive type in compressed header") {}
};

class EUnrecognizedCompressionMethod : public ECompressError {
public:
    explicit EUnrecognizedCompressionMethod(const std::string& tag)
        : ECompressError("Unrecognized compression method: \"" + tag + "\" in header") {}
};

class EBadChecksum : public ECompressError {
public:
    EBadChecksum() : ECompressError("Bad checksum during expansion -- data may be invalid") {}

protected:
    explicit EBadChecksum(const std::string& message) : ECompressError(message) {}
};

// A header claiming more bytes than its coded bytes can stand for with the item's method,
// whatever they hold: refused before anything is written.
class ESizeBeyondData : public EBadChecksum {
public:
    ESizeBeyondData(int64_t claimed, uint64_t coded)
        : EBadChecksum("Stored item claims " + std::to_string(claimed) + " bytes, more than its " +
                       std::to_string(coded) + " coded bytes can hold") {}
};

// Which check of an expander refused its coded data. Every one gives the same message;
// the fault tells them apart (for tests and diagnostics).
enum class DecodeFault {
    Other,             // a decoder's own consistency check
    EmptyBlock,        // an lh5 block whose symbol count is 0
    CodeLengthCount,   // more code-length code lengths than its 19 symbols
    CodeLengthSymbol,  // the one symbol of a code-length code is 19 or more
    LengthTooLong,     // a code length above 16 in the code-length or position table
    CodeLengthCode,    // the code-length code's lengths are no complete prefix code
    LiteralCount,      // more literal/length lengths than its 510 symbols
    LiteralSymbol,     // the one symbol of a literal/length code is 510 or more
    MissingCodeLength, // bits for which the code-length code has no symbol
    ZeroRunTooLong,    // a run of zero lengths past the 510th literal/length symbol
    LiteralCode,       // the literal/length lengths are no complete prefix code
    PositionCount,     // more position lengths than its 14 symbols
    PositionSymbol,    // the one symbol of a position code is 14 or more
    PositionCode,      // the position lengths are no complete prefix code
    MissingLiteral,    // bits for which the block's literal/length code has no symbol
    MissingPosition,   // a match in a block whose position code has no symbol
    DataEnded,         // decoding went on well past the end of the coded bytes
};

// Code lengths that do not form a complete prefix code, or any other coded data that
// cannot be decoded.
class ELZHBadDecodeTable : public ECompressError {
public:
    explicit ELZHBadDecodeTable(DecodeFault fault = DecodeFault::Other)
        : ECompressError("Bad decode table in archive!"), fault_(fault) {}
    DecodeFault fault() const { return fault_; }

private:
    DecodeFault fault_;
};

// A source that ended before the size it had when coding began (a file cut short while it
// was read): its item could not be read back.
class ESourceEnded : public ECompressError {
public:
    ESourceEnded(int64_t got, int64_t size)
        : ECompressError("the source ended after " + std::to_string(got) + " of its " +
                         std::to_string(size) + " bytes: it changed while it was read") {}
};

// A header whose lock field is set: this system never writes such items.
class ELockedItem : public ECompressError {
public:
    ELockedItem() : ECompressError("Locked stored item cannot be expanded") {}
};

} // namespace fw::compress
