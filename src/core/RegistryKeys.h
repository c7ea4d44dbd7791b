#pragma once
// Where settings live in the Registry: the compile options of each source page and the
// per-eBook presentation keys.

#include "core/Guid.h"
#include "core/Registry.h"

#include <span>
#include <string>
#include <string_view>

namespace fw {

// Authoring: below it, one key per source page (its full path, a key level per folder).
// Its subkey "OpenFile" holds the string "Name": the page open at the last close.
inline constexpr std::string_view kCompileOptionsKey =
    "\\Software\\Corvane\\Fv98\\CompileOptions\\";
// Presentation: below it, one key per eBook, named by the braced form of its EBookId.
inline constexpr std::string_view kPresentationKey = "\\Software\\Corvane\\Fv98\\Presentation\\";
// Authoring: whether each previewed source page may reach the network, one boolean value per
// page, named by its full path (reader/NetworkConsent).
inline constexpr std::string_view kPreviewNetworkKey =
    "\\Software\\Corvane\\Fv98\\CompileOptions\\Network";
// The reader's options of the embedded browser, one set for every eBook and the authoring
// window (shell/model/BrowserOptions).
inline constexpr std::string_view kBrowserOptionsKey = "\\Software\\Corvane\\Fv98\\Browser";
// The reader's interface settings that hold for every eBook and the authoring window (the
// per-eBook interface state is EBookKeys::interfaceKey): "DarkPages"
// (shell/model/DarkPagesSetting) and "ChooserFolder" (shell/model/ChooserFolderSetting).
inline constexpr std::string_view kReaderInterfaceKey = "\\Software\\Corvane\\Fv98\\Interface";

// The per-eBook keys; all empty in authoring mode (no EBookId).
struct EBookKeys {
    std::string eBookKey;     // kPresentationKey + "{GUID}" + "\"
    std::string favoritesKey; // eBookKey + "Favorites"
    std::string interfaceKey; // eBookKey + "Interface"
    std::string networkKey;   // eBookKey + "Network": may its pages reach the network
    std::string reopenKey;    // eBookKey + "Reopen": where the reader left it (reader/ReadingPlace)
};

EBookKeys BuildEBookKeys(std::span<const std::uint8_t, 16> eBookId);

// The compiler options profile of a source page: kCompileOptionsKey + `currentDocument`.
std::string ProfileKey(std::string_view currentDocument);

// The identifier of a source page's profile: the 16-byte binary value "Code" of
// ProfileKey + "\Guid". When there is none (or it is not 16 bytes) a new one is made and
// stored; an existing one is never changed. Returns the identifier, which is always the
// stored one: a store that cannot be read, or cannot keep a new identifier, throws
// RegistryError (an eBook must not carry an identifier that its page does not keep).
Guid EnsureProfileId(Registry& registry, std::string_view currentDocument);

} // namespace fw
