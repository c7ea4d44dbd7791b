#pragma once
// Errors of the book server: an address it cannot listen on. Messages are shown as they
// stand.

#include "core/Error.h"

namespace fw::serve {

// Every error of the layer derives from this base.
class Error : public fw::Error {
public:
    using fw::Error::Error;
};

// An address or port that cannot be listened on: "not an IP address: ADDRESS", "cannot
// listen on ADDRESS port PORT: FAULT".
class ListenError : public Error {
public:
    using Error::Error;
};

} // namespace fw::serve
