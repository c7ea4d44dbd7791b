#pragma once
// Errors of the feedback layer: a cipher key or operation refused, a mail that cannot be
// sent as asked, a feedback file that is not written. Messages are shown as they stand.

#include "core/Error.h"

namespace fw::feedback {

// Every error of the layer derives from this base.
class Error : public fw::Error {
public:
    using fw::Error::Error;
};

inline constexpr const char* kBlowfishKeyMessage =
    "Blowfish: Key must be between 1 and 56 bytes long";

// A cipher key of the wrong length (the message above).
class CipherKeyError : public Error {
public:
    CipherKeyError() : Error(kBlowfishKeyMessage) {}
};

// The cipher library refused or failed an operation.
class CipherError : public Error {
public:
    using Error::Error;
};

// A mail that cannot be sent as asked; the message says why.
class MailRefusedError : public Error {
public:
    using Error::Error;
};

} // namespace fw::feedback
