#pragma once
// The reader's options of the embedded browser, kept in the Registry for the reader
// (kBrowserOptionsKey: one set for every eBook and the authoring window): whether pages
// show their pictures and run their scripts, smooth scrolling, the standard and the
// fixed-width font family and the minimum font size. Plain C++, so that it is read and
// written without a window; the browser part applies it to the window's profile.
//
// Nothing here widens what a page may reach: those rules are the browser's own and are
// not the reader's to change.

#include "core/Registry.h"

#include <string>
#include <string_view>

namespace fw::shell {

struct BrowserOptions {
    bool showPictures = true;      // "ShowPictures": pages load their pictures
    bool runScripts = true;        // "RunScripts": pages run their scripts
    bool smoothScrolling = false;  // "SmoothScrolling": scrolling is animated
    std::string standardFont = {}; // "StandardFont": the family of text; empty: the engine's
    std::string fixedFont = {};    // "FixedFont": the fixed-width family; empty: the engine's
    int minimumFontSize = 0;       // "MinimumFontSize": in pixels, 0 none

    // The largest minimum font size; a larger one would make pages unreadable.
    static constexpr int kLargestMinimumFontSize = 24;
    // The longest font family name kept.
    static constexpr std::size_t kLongestFamily = 100;

    // The options the key holds; a value the key does not hold, a value of another type and
    // a value out of range (a minimum font size outside 0 to kLargestMinimumFontSize, a
    // family name that is too long or holds control characters) is the default. Throws
    // RegistryError when the store cannot be used.
    static BrowserOptions Load(const Registry& registry, std::string_view key);
    // Writes every option (creating the key). Throws RegistryError when the store cannot
    // be used.
    void Save(Registry& registry, std::string_view key) const;

    // A family name that may be kept and applied.
    static bool UsableFamily(std::string_view family);

    bool operator==(const BrowserOptions&) const = default;
};

} // namespace fw::shell
