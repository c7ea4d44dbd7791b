#pragma once
// Errors of the compression component. Messages are the component's own texts; callers
// print them as they stand.

#include "core/Error.h"

#include <cstdint>
#include <string>

namespace fw::compress {

// Every error of the component derives from this base.
class Error : public fw::Error {
public:
    using fw::Error::Error;
};

// A stream that cannot do what was asked: a file that cannot be opened or read, a write to
// a stream that is only read, an item that ends inside its header.
class StreamError : public Error {
public:
    using Error::Error;
};

// The coded output would not save the header's size; CompressStream stores the data plain.
class UnableToCompressError : public Error {
public:
    UnableToCompressError() : Error("Could not compress data, will store instead") {}
};

class ArchiveTypeError : public Error {
public:
    ArchiveTypeError() : Error("Expand can't handle caMulti archive type in compressed header") {}
};

class UnknownMethodError : public Error {
public:
    explicit UnknownMethodError(const std::string& tag)
        : Error("Unrecognized compression method: \"" + tag + "\" in header") {}
};

class ChecksumError : public Error {
public:
    ChecksumError() : Error("Bad checksum during expansion -- data may be invalid") {}

protected:
    explicit ChecksumError(const std::string& message) : Error(message) {}
};

// A header claiming more bytes than its coded bytes can stand for with the item's method,
// whatever they hold: refused before anything is written.
class SizeBeyondDataError : public ChecksumError {
public:
    SizeBeyondDataError(int64_t claimed, uint64_t coded)
        : ChecksumError("Stored item claims " + std::to_string(claimed) + " bytes, more than its " +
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
class DecodeError : public Error {
public:
    explicit DecodeError(DecodeFault fault = DecodeFault::Other)
        : Error("Bad decode table in archive!"), fault_(fault) {}
    DecodeFault fault() const { return fault_; }

private:
    DecodeFault fault_;
};

// A source that ended before the size it had when coding began (a file cut short while it
// was read): its item could not be read back.
class SourceEndedError : public Error {
public:
    SourceEndedError(int64_t got, int64_t size)
        : Error("the source ended after " + std::to_string(got) + " of its " +
                std::to_string(size) + " bytes: it changed while it was read") {}
};

// A header whose lock field is set: this system never writes such items.
class LockedItemError : public Error {
public:
    LockedItemError() : Error("Locked stored item cannot be expanded") {}
};

} // namespace fw::compress
