#pragma once
// The program's errors. Every exception the program throws for a file, a store or an
// input it cannot use is an fw::Error: one family per layer (the layer's Error.h, its base
// derived from fw::Error), each class named for what went wrong. The message is the
// program's text, shown as it stands; an error made on another thread is carried as an
// std::exception_ptr and becomes text only where it is shown (MessageOf).
//
// Programming errors (a method number or a control name no caller may pass) stay
// std::invalid_argument and std::logic_error.

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace fw {

// The base of every error of the program.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A damaged or unreadable file: the message names the file and the field, for example
// "site.exe: catalog entry 12: name length 300 exceeds 255".
class FormatError : public Error {
public:
    using Error::Error;
};

// A file that cannot be read whole, written or made (an output, a temporary copy): the
// message names it and the fault.
class FileError : public Error {
public:
    using Error::Error;
};

// A text that is not the number it should be.
class ConvertError : public Error {
public:
    using Error::Error;
};

// A settings store that cannot be used. The message names the file and the fault:
// "/home/ann/.config/folioweaver/registry.db: the settings store is damaged: file is not a
// database".
class RegistryError : public Error {
public:
    enum class Fault {
        Unreadable, // cannot be opened or read (no access, no such folder, input/output error)
        Damaged,    // not a database, or a damaged one, or not a settings store
        Locked,     // another program held it for longer than the lock wait
        ReadOnly,   // a write where the store can only be read (or the disk is full)
    };
    RegistryError(Fault fault, std::string file, const std::string& message)
        : Error(message), fault_(fault), file_(std::move(file)) {}
    Fault fault() const { return fault_; }
    const std::string& file() const { return file_; }

private:
    Fault fault_;
    std::string file_;
};

// A signing operation that cannot be done (the library refuses, a key file is unusable).
class SigningError : public Error {
public:
    using Error::Error;
};

// The message of an error carried across threads: its what(), or "unknown error" for an
// exception that is no std::exception. Empty for no error.
std::string MessageOf(const std::exception_ptr& error);

} // namespace fw
