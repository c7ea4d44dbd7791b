/*
 * Turns a compile request into the settings a compile runs with. The page path is first made
 * absolute and normalised, the page is checked to be a regular file, then its stored dialog values
 * are loaded from the Registry under that path's key. A request's profile and non-empty output
 * file override the stored values, in that order. The page's identifier comes from the profile or,
 * without one, from the Registry.
 */
#include "authoring/CompilePage.h"

#include "core/PathOps.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"

#include <algorithm>
#include <filesystem>

namespace fw::authoring {

CompileSettings SettingsFromDialog(const OptionsModel& model, const std::string& pagePath) {
    CompileSettings s;
    s.PagePath = pagePath;
    s.OutputFile = model.Text("ebOutputFile");
    s.IconFile = model.Text("ebIcon");
    s.TranslationFile = model.Text("ebTranslationFile");
    s.LogoFile = model.Text("ebLogo");
    s.SplashFile = model.Text("ebSplashScreen");
    s.SplashSeconds = model.Text("ebSecs");
    s.SmtpServer = model.Text("ebSMTPServer");
    s.EmbedFonts = model.Checked("cbEmbed");
    s.ExtraFolders = model.DirList();
    s.Options = model.BuildOptions();
    return s;
}

namespace {

std::string NormalPagePath(const std::string& page) {
    // Relative paths resolve against the current directory; lexically_normal folds "./" and
    // "x/../" steps without touching the disk, so "a/./p.htm" and "a/x/../p.htm" give one path and
    // one Registry key.
    return std::filesystem::absolute(page).lexically_normal().string();
}

} // namespace

std::string PageProfileKey(const std::string& page) {
    return ProfileKey(NormalPagePath(page));
}

CompileSettings PrepareCompile(Registry& registry, const CompileRequest& request) {
    const std::string page = NormalPagePath(request.PagePath);
    // The page names the eBook's folder and its home page: it must be a file there.
    std::error_code error;
    // The error_code form never throws: a path that cannot be examined reports as not existing and
    // gets the "no such page" message.
    const auto status = std::filesystem::status(page, error);
    if (!std::filesystem::exists(status))
        throw CompileError(page + ": no such page; name the home page of the folder to compile");
    if (!std::filesystem::is_regular_file(status))
        throw CompileError(page + ": not a page but a " +
                           (std::filesystem::is_directory(status) ? "folder" : "special file") +
                           "; name the home page of the folder to compile (a file in it)");
    OptionsModel model;
    model.LoadDialog(registry, PageProfileKey(page));
    if (request.Profile) ApplyProfile(model, *request.Profile);

    CompileSettings settings = SettingsFromDialog(model, page);
    if (!request.OutputFile.empty()) settings.OutputFile = request.OutputFile;
    // A name of only spaces counts as no output file.
    if (Trim(settings.OutputFile).empty()) throw CompileError(kNoOutputFileMessage);
    // The identifier routine runs before the catalog is written: a page compiled before it
    // has an identifier gets one, so no two eBooks share the all-zero identifier.
    if (request.Profile) {
        // A profile's identifier is used as is, and the Registry is not written.
        settings.EBookId = request.Profile->Id;
    } else {
        const Guid id = EnsureProfileId(registry, page);
        // Copies the Guid's bytes in order into the start of EBookId.
        std::copy(id.begin(), id.end(), settings.EBookId.begin());
    }
    settings.DriverPath = request.DriverPath;
    settings.Threads = request.Threads;
    return settings;
}

} // namespace fw::authoring
