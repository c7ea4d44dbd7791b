#pragma once
// Writing an output file whole or not at all: the bytes go into a new temporary file in
// the target's folder, which is renamed over the target only when it is complete. What
// sits at the target is replaced, never written through (a link at the target is replaced
// by the file, not followed). A stand-in for the shared output-file class of src/core
// until that class is merged.

#include <cstdint>
#include <span>
#include <string>

namespace fw::feedback {

// Writes `bytes` to `path` (mode 0600: the data is the reader's). Throws
// std::runtime_error naming the file when it cannot be written; the target is then
// unchanged and no temporary file is left.
void WriteWholeFileLocal(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace fw::feedback
