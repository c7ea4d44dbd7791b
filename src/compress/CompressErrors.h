#pragma once
// Errors of the compression component. Messages are the component's own texts; callers
// print them as they stand.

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
};

// Code lengths that do not form a complete prefix code, or any other coded data that
// cannot be decoded.
class ELZHBadDecodeTable : public ECompressError {
public:
    ELZHBadDecodeTable() : ECompressError("Bad decode table in archive!") {}
};

// A header whose lock field is set: this system never writes such items.
class ELockedItem : public ECompressError {
public:
    ELockedItem() : ECompressError("Locked stored item cannot be expanded") {}
};

} // namespace fw::compress
