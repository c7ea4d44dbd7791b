/*
 * Reads and writes the string values of one registry section for the options filer, under a key
 * built once.
 */
#include "authoring/RegistryFiler.h"

#include "core/Registry.h"

namespace fw::authoring {

TDataRegistryFiler::TDataRegistryFiler(Registry& registry, std::string optionsKey,
                                       std::string section)
    : registry_(registry), key_(std::move(optionsKey) + "\\" + section),
      section_(std::move(section)) {}

std::string TDataRegistryFiler::ReadString(std::string_view ident, std::string_view def) {
    // A value that is missing or of another type yields def.
    if (registry_.ValueType(key_, ident) != RegValueType::String) return std::string(def);
    return registry_.ReadString(key_, ident);
}

void TDataRegistryFiler::WriteString(std::string_view ident, std::string_view value) {
    registry_.WriteString(key_, ident, value);
}

} // namespace fw::authoring
