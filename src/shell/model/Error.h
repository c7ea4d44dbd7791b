#pragma once
// Errors of the window's own work: a print that cannot be completed. Messages are the
// window's texts, shown as they stand (language/ErrorText).

#include "core/Error.h"

namespace fw::shell {

// Every error of the shell derives from this base.
class Error : public fw::Error {
public:
    using fw::Error::Error;
};

// Printed pages that cannot be completed, written or sent to the printer: "the printer
// NAME stopped", "page 3 cannot be drawn".
class PrintError : public Error {
public:
    using Error::Error;
};

} // namespace fw::shell
