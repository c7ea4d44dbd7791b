#pragma once
// The reader's favorites of one eBook, kept in the Registry under the eBook's favorites
// key (EBookKeys::favoritesKey, made from the eBook's identifier, so two eBooks never
// share them): one string value per favorite, named by the page's name as the reader saw
// it (PageName) and holding its location (StoredLocation). Value names compare without
// regard to letter case: a second favorite of the same name replaces the first (and keeps
// the first one's place in the menu).
//
// Every change is one Registry write, which is one transaction: two windows of the same
// eBook adding favorites at the same time lose none. A store that cannot be used throws
// RegistryError (naming the file and the fault) from any call; the shell shows it and
// goes on without favorites.
//
// The shell:
// - add: Add(PageName(title, url, sourceRoot), url); then refresh the tree if it shows.
// - the menu as it drops down: MenuNames() after the fixed items; "delete all" enabled
//   when there is one; "remove this page" enabled when Contains(current page's name).
// - remove this page: Remove(current page's name); delete all: DeleteAll().
// - the tree: TreeNames(); a click (or a menu item): Open(name) -> ReopenLocation.

#include "core/Registry.h"
#include "reader/Locations.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::reader {

class Favorites {
public:
    // `favoritesKey` empty (authoring mode: no eBook): there are no favorites, every
    // change does nothing and every list is empty.
    Favorites(Registry& registry, std::string favoritesKey);

    bool Available() const { return !key_.empty(); }

    // Keeps the page at `url` as the favorite `name`, replacing one of that name. False
    // (nothing written) without favorites or without a name.
    bool Add(std::string_view name, std::string_view url);
    // False when there was no such favorite.
    bool Remove(std::string_view name);
    // Every favorite of the eBook.
    void DeleteAll();

    bool Contains(std::string_view name) const;
    // In the order the Registry lists them (the order they were first added).
    std::vector<std::string> MenuNames() const;
    // In title order (TitleOrder).
    std::vector<std::string> TreeNames() const;
    // Where the favorite leads; nothing when there is no such favorite (or its value is
    // not a location).
    std::optional<Reopen> Open(std::string_view name) const;

private:
    Registry& registry_;
    std::string key_;
};

} // namespace fw::reader
