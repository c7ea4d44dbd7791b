/*
 * Maps each favorites operation onto one Registry call on key_. Each method first checks
 * Available, so an empty key turns changes into no-ops and lists into empty ones.
 */
#include "reader/Favorites.h"

#include "reader/TitleOrder.h"

namespace fw::reader {

Favorites::Favorites(Registry& registry, std::string favoritesKey)
    : registry_(registry), key_(std::move(favoritesKey)) {}

bool Favorites::Add(std::string_view name, std::string_view url) {
    // An empty name is refused before any write, and the URL is stored in the form StoredLocation
    // gives.
    if (!Available() || name.empty()) return false;
    return registry_.WriteString(key_, name, StoredLocation(url));
}

bool Favorites::Remove(std::string_view name) {
    return Available() && registry_.DeleteValue(key_, name);
}

void Favorites::DeleteAll() {
    if (Available()) registry_.DeleteKey(key_);
}

bool Favorites::Contains(std::string_view name) const {
    return Available() && registry_.ValueExists(key_, name);
}

std::vector<std::string> Favorites::MenuNames() const {
    if (!Available()) return {};
    return registry_.ValueNames(key_);
}

std::vector<std::string> Favorites::TreeNames() const {
    std::vector<std::string> names = MenuNames();
    // Sorts a copy, so MenuNames keeps the Registry's order.
    SortTitles(names);
    return names;
}

std::optional<Reopen> Favorites::Open(std::string_view name) const {
    if (!Available()) return std::nullopt;
    const std::optional<std::string> location = registry_.FindString(key_, name);
    if (!location) return std::nullopt;
    const Reopen target = ReopenLocation(*location);
    // A stored value that ReopenLocation reads as Kind::None is reported just like a missing
    // favorite.
    if (target.kind == Reopen::Kind::None) return std::nullopt;
    return target;
}

} // namespace fw::reader
