#pragma once
// Compiling a page with its stored settings: the settings the options dialog keeps for the
// page in the Registry (or a profile laid over them), the page's identifier, and the
// record built from them. The command line and the authoring window compile through this.

#include "authoring/EBookWriter.h"
#include "authoring/OptionsModel.h"
#include "authoring/Profiles.h"

#include <optional>
#include <string>

namespace fw {
class Registry;
}

namespace fw::authoring {

// The settings of a compile read from the dialog's controls: output, icon, translation,
// logo, splash screen and time, SMTP server, font embedding, extra folders and the
// options record.
CompileSettings SettingsFromDialog(const OptionsModel& model, const std::string& pagePath);

// The key of the page's settings in the Registry: ProfileKey of its absolute, normalised
// path. The options dialog, profiles and every compile of the page name it so, however
// the page is spelled.
std::string PageProfileKey(const std::string& page);

struct CompileRequest {
    std::string PagePath;                      // the page to compile
    std::string OutputFile;                    // overrides the stored ebOutputFile when not empty
    std::optional<authoring::Profile> Profile; // laid over the stored settings (registry untouched)
    std::string DriverPath;                    // empty: the running executable
    unsigned Threads = 0;                      // 0: one per core
};

// Loads the page's stored settings (LoadDialog), lays the profile over them, gives the page
// an identifier when it has none (so no two eBooks share the all-zero identifier), and
// returns what CompileEBook needs. Throws CompileError kNoOutputFileMessage when neither
// the request nor the stored settings name an output file, and RegistryError when the
// settings store cannot be read or cannot keep the page's new identifier: a compile never
// goes on with default settings or an identifier its page does not keep.
CompileSettings PrepareCompile(Registry& registry, const CompileRequest& request);

} // namespace fw::authoring
