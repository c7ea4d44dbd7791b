/*
 * Reads and writes BrowserOptions as named values under a single registry key. Load starts from
 * the defaults and replaces a field only with a value that is present, of the right type and in
 * range. Save writes all six values every time.
 */
#include "shell/model/BrowserOptions.h"

namespace fw::shell {

namespace {
// Load and Save share these value names, so options that were kept are found again only while the
// names stay the same.
constexpr std::string_view kShowPictures = "ShowPictures", kRunScripts = "RunScripts",
                           kSmoothScrolling = "SmoothScrolling", kStandardFont = "StandardFont",
                           kFixedFont = "FixedFont", kMinimumFontSize = "MinimumFontSize";

} // namespace

bool BrowserOptions::UsableFamily(std::string_view family) {
    if (family.size() > kLongestFamily) return false;
    for (const char c : family)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

BrowserOptions BrowserOptions::Load(const Registry& registry, std::string_view key) {
    BrowserOptions options;
    // A missing key returns the defaults without asking for each value.
    if (!registry.KeyExists(key)) return options;
    auto flag = [&](std::string_view name, bool& field) {
        if (auto value = registry.FindBool(key, name)) field = *value;
    };
    flag(kShowPictures, options.showPictures);
    flag(kRunScripts, options.runScripts);
    flag(kSmoothScrolling, options.smoothScrolling);
    auto family = [&](std::string_view name, std::string& field) {
        auto value = registry.FindString(key, name);
        // A name that is too long or holds control characters leaves the field at its empty
        // default, the engine's family.
        if (value && UsableFamily(*value)) field = std::move(*value);
    };
    family(kStandardFont, options.standardFont);
    family(kFixedFont, options.fixedFont);
    if (auto size = registry.FindInteger(key, kMinimumFontSize)) {
        // Only sizes from 0 to 24 are kept; 30 or -1 leave the default 0, and within that range
        // the narrowing to int cannot overflow.
        if (*size >= 0 && *size <= kLargestMinimumFontSize) options.minimumFontSize = int(*size);
    }
    return options;
}

void BrowserOptions::Save(Registry& registry, std::string_view key) const {
    registry.WriteBool(key, kShowPictures, showPictures);
    registry.WriteBool(key, kRunScripts, runScripts);
    registry.WriteBool(key, kSmoothScrolling, smoothScrolling);
    registry.WriteString(key, kStandardFont, standardFont);
    registry.WriteString(key, kFixedFont, fixedFont);
    registry.WriteInteger(key, kMinimumFontSize, minimumFontSize);
}

} // namespace fw::shell
