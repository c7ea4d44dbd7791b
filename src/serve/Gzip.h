#pragma once
// gzip (RFC 1952) of a whole body in memory, with zlib, for responses to clients that
// accept it. A body is compressed once and the result kept with the body.

#include "compress/SharedBytes.h"

#include <optional>

namespace fw::serve {

// The body gzipped at zlib's level 6; nothing when that would not make it smaller.
std::optional<compress::SharedBytes> GzipBody(const compress::SharedBytes& body);

} // namespace fw::serve
