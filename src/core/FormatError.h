#pragma once
// A damaged or unreadable file: the message names the file and the field, for example
// "site.exe: catalog entry 12: name length 300 exceeds 255".

#include <stdexcept>
#include <string>

namespace fw {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace fw
