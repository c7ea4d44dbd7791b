#include "core/RegistryKeys.h"

#include <algorithm>

namespace fw {

EBookKeys BuildEBookKeys(std::span<const std::uint8_t, 16> eBookId) {
    EBookKeys keys;
    keys.eBookKey = std::string(kPresentationKey) + GuidToString(eBookId) + "\\";
    keys.favoritesKey = keys.eBookKey + "Favorites";
    keys.interfaceKey = keys.eBookKey + "Interface";
    keys.networkKey = keys.eBookKey + "Network";
    keys.reopenKey = keys.eBookKey + "Reopen";
    return keys;
}

std::string ProfileKey(std::string_view currentDocument) {
    return std::string(kCompileOptionsKey) + std::string(currentDocument);
}

Guid EnsureProfileId(Registry& registry, std::string_view currentDocument) {
    const std::string key = ProfileKey(currentDocument) + "\\Guid";
    const std::vector<std::uint8_t> code = registry.ReadBinary(key, "Code");
    Guid id{};
    if (code.size() == id.size()) {
        std::copy(code.begin(), code.end(), id.begin());
        return id;
    }
    id = NewGuid();
    registry.WriteBinary(key, "Code", id);
    return id;
}

} // namespace fw
