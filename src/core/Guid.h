#pragma once
// Identifiers: random version-4 UUIDs kept as 16 bytes in the GUID memory layout (a
// little-endian 32-bit, two little-endian 16-bit fields, then eight bytes), the form an
// eBook's EBookId has in the file.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace fw {

using Guid = std::array<std::uint8_t, 16>;

// A new random version-4 identifier (from the system's random source; should that fail, a
// generator seeded from the clock and the process).
Guid NewGuid();

// The braced upper-case form, "{0123ABCD-89AB-4DEF-8123-456789ABCDEF}", fields read in
// the GUID memory layout.
std::string GuidToString(std::span<const std::uint8_t, 16> id);

} // namespace fw
