#pragma once
// Errors of the content layer: a stored file that cannot be served, a template page that
// cannot be filled in. Messages are shown as they stand.

#include "core/Error.h"

#include <string>
#include <utility>

namespace fw::content {

// Every error of the layer derives from this base.
class Error : public fw::Error {
public:
    using fw::Error::Error;
};

// A stored file whose bytes do not lie in the eBook where its entry says: what() names the
// eBook, the file and the fault; fault() tells the reader what is wrong, without paths.
class StoredFileError : public Error {
public:
    StoredFileError(const std::string& detail, std::string fault)
        : Error(detail), fault_(std::move(fault)) {}
    const std::string& fault() const { return fault_; }

private:
    std::string fault_;
};

// "Unbalanced repeat markers", "Unbalanced variable markers": the page is not shown.
class TemplateError : public Error {
public:
    using Error::Error;
};

} // namespace fw::content
