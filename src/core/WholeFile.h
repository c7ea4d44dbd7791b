#pragma once
// Reading a file whole: into memory, or copied to a writer. Only regular files are read
// (a FIFO or a device named in their place is refused, never waited on). Errors name the
// file and the reason ("cannot read /site/a.htm: Permission denied").

#include "core/ByteWriter.h"
#include "core/Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// The whole file. Throws FileError when it cannot be opened or read, or when it
// holds more than `limit` bytes (then only limit bytes are read; callers that check the
// size pass one more than the largest size they accept).
std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t limit = UINT64_MAX);

// Copies the whole file to `out` by streaming; returns the number of bytes copied.
uint64_t CopyWholeFile(const std::string& path, ByteWriter& out);

} // namespace fw
