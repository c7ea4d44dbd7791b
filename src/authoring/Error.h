#pragma once
// Errors of the authoring layer: a compile that cannot go on or was stopped, an extraction
// refused, a profile that cannot be read or kept. Messages are shown as they stand.

#include "core/Error.h"

#include <string>
#include <utility>

namespace fw::authoring {

// Every error of the layer derives from this base.
class Error : public fw::Error {
public:
    using fw::Error::Error;
};

// The stop the author asked for: a compile that the progress callback cancelled.
class CompileCancelled : public Error {
public:
    CompileCancelled() : Error("compile cancelled") {}
};

// A compile that cannot go on (no output file name, a case clash, a path too long ...).
// Its message may hold lists of names, one a line, already made safe for a terminal.
class CompileError : public Error {
public:
    using Error::Error;
};

// The output names a file that is not an eBook, which the compile was told to keep.
class OtherFileAtOutputError : public CompileError {
public:
    explicit OtherFileAtOutputError(std::string file)
        : CompileError(file + " exists and is not an eBook; it is left as it is"),
          file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// A stored name that extraction refuses (it leads outside the folder, names no file, or
// meets a link), or a folder on its way that cannot be opened.
class ExtractError : public Error {
public:
    using Error::Error;
};

// A profile that cannot be read from the settings store or written to it.
class ProfileError : public Error {
public:
    using Error::Error;
};

} // namespace fw::authoring
