#pragma once
// Configuration profiles (".fwp"): the compiler options of a source page and the
// identifier its eBooks carry, carried to another page or another machine.
//
// File layout (integers little-endian):
//   16 bytes   the identifier, as stored in the page's "GUID" key, value "Code"
//   i32 N      the number of option values
//   N times    value name (StreamString), then value text (StreamString)
// The names are control names of the options dialog, the texts their stored value texts,
// in the order the registry lists the values of the page's "tfOptions" key.

#include "core/EBookFile.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {
class Registry;
}

namespace fw::authoring {

class OptionsModel;

// Export of a page that has no identifier yet.
inline constexpr const char* kCannotAccessProfileMessage = "Cannot Access Profile in Registry";
// Registry subkeys of a page's key.
inline constexpr std::string_view kProfileIdKey = "GUID";
inline constexpr std::string_view kProfileIdValue = "Code";
// The options dialog's subkey as profiles spell it: the same key as kOptionsSection
// ("TfOptions", OptionsModel.h), key names being compared without regard to case.
inline constexpr std::string_view kProfileOptionsKey = "tfOptions";

struct Profile {
    EBookIdBytes Id{};
    std::vector<std::pair<std::string, std::string>> Values; // name, text
};

// The bytes of a profile file.
std::vector<uint8_t> ProfileBytes(const Profile& profile);
// Reads a whole profile file. A file that ends early, holds a negative count, a length
// that runs past its end or bytes after the last value throws FormatError naming the file
// and the field.
Profile ReadProfile(const std::string& path);

// The profile of the page whose options key is `profileKey`. Throws ProfileError
// kCannotAccessProfileMessage when the page has no 16-byte identifier.
Profile ProfileFromRegistry(Registry& registry, const std::string& profileKey);

// Writes the page's profile to `path` (replacing a regular file of that name) with mode
// 0600 whatever the umask, as it holds the encryption key. The file is written only when
// the registry holds an identifier, and replaces `path` only when complete.
void ExportProfile(Registry& registry, const std::string& profileKey, const std::string& path);

// Reads the whole profile file and checks it before anything is written; then replaces
// the page's identifier with the file's and writes each value (values not named in the
// file stay). A damaged or truncated file leaves the registry untouched.
void ImportProfile(Registry& registry, const std::string& profileKey, const std::string& path);

// The profile's values and identifier applied to a loaded options model, without touching
// the registry (compiling with --profile).
void ApplyProfile(OptionsModel& model, const Profile& profile);

// The page's identifier: 16 bytes of "Guid" / "Code", or nullopt when missing.
std::optional<EBookIdBytes> ReadProfileId(Registry& registry, const std::string& profileKey);
// Gives the page an identifier when it has none (an existing one is kept) and returns it.
EBookIdBytes EnsurePageId(Registry& registry, const std::string& profileKey);
// The "renew identifier" command: a new identifier in place of the old one. Favorites and
// saved searches of eBooks that carried the old one no longer match eBooks compiled after.
EBookIdBytes RenewProfileId(Registry& registry, const std::string& profileKey);

} // namespace fw::authoring
