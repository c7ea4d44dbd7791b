/*
 * Builds the Help menu's texts and addresses from the build's version and site settings, and finds
 * the local help pages beside the executable or in the shared data folder. DecideHelpContents
 * checks its cases in turn: presentation mode, the StandardHelp flag and name, a page stored in
 * the eBook, then a file beside the eBook, and finally reports it missing.
 */
#include "reader/HelpCommands.h"

#include "content/ContentUrl.h"
#include "core/CaseFold.h"
#include "core/ExternalOpen.h"
#include "core/PathOps.h"
#include "core/StoredName.h"

#include <array>
#include <filesystem>

#ifndef FW_PRODUCT_SITE
// Without a site set at build time the address is empty, so BuiltWebHelp offers no web items.
#define FW_PRODUCT_SITE ""
#endif

namespace fw::reader {

std::string_view ProgramVersion() {
    return FW_VERSION;
}

std::string AboutVersionLine() {
    return std::string(kProductText) + std::string(ProgramVersion());
}

std::string AboutPlatformLine(std::string_view qtVersion, std::string_view engineVersion,
                              std::string_view chromiumVersion) {
    std::string line;
    if (!qtVersion.empty()) line = "Qt " + std::string(qtVersion);
    // The Chromium version appears only inside the engine part: ("6.4.2", "", "102") gives "Qt
    // 6.4.2".
    if (!engineVersion.empty()) {
        if (!line.empty()) line += ", ";
        line += "Qt WebEngine " + std::string(engineVersion);
        if (!chromiumVersion.empty()) line += " (Chromium " + std::string(chromiumVersion) + ")";
    }
    return line;
}

std::string LocalHelpFolder(std::string_view executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : executablePath.substr(0, slash + 1);
    const std::string beside = std::string(folder) + std::string(kHelpFolder);
    // An installed program (/usr/bin/folioweaver) finds its pages in the shared data folder
    // (/usr/share/folioweaver/Demoweb/) when none lie beside it.
    std::error_code error;
    // The shared folder is tried only when the folder beside the executable is absent; an error
    // from is_directory counts as absent.
    if (!folder.empty() && !std::filesystem::is_directory(beside, error)) {
        const std::string shared =
            std::string(folder) + "../share/folioweaver/" + std::string(kHelpFolder);
        if (std::filesystem::is_directory(shared, error))
            return std::filesystem::path(shared).lexically_normal().string();
    }
    return beside;
}

std::string LocalHelpPage(std::string_view executablePath, std::string_view page) {
    return LocalHelpFolder(executablePath) + std::string(page);
}

std::string_view OptionsTabHelpPage(std::string_view tabName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kPages{{
        {"General", "general.htm"},
        {"Intface", "function.htm"},
        {"Appearance", "appearan.htm"},
        {"Validity", "branding.htm"},
        {"TabSheet1", "feedback.htm"},
        {"TabSheet2", "director.htm"},
    }};
    for (const auto& [tab, page] : kPages)
        if (tab == tabName) return page;
    return {};
}

WebHelp WebHelpFor(std::string_view site) {
    const std::string address = Trim(site);
    const bool web =
        StartsWithIgnoreCase(address, "http://") || StartsWithIgnoreCase(address, "https://");
    const std::size_t hostStart = address.find("//") + 2;
    if (!web || address.size() <= hostStart || address[hostStart] == '/') return {};
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return {};
    WebHelp help;
    help.offered = true;
    help.home = address;
    help.userHelp = StripTrailingSeparator(address) + "/userhelp.htm";
    return help;
}

WebHelp BuiltWebHelp() {
    return WebHelpFor(FW_PRODUCT_SITE);
}

HelpContents DecideHelpContents(bool presentationMode, bool standardHelp, std::string_view helpFile,
                                std::string_view sourceRoot, std::string_view eBookFolder,
                                const StoredFileTest& isStored) {
    HelpContents result;
    if (!presentationMode) {
        result.kind = HelpContents::Kind::Message;
        result.text = std::string(kNotInPresentation);
        return result;
    }
    const std::string name = Trim(helpFile);
    if (!standardHelp || name.empty()) return result;

    std::string relative = NormalisePath(name);
    // Leading slashes are dropped so the name always joins below sourceRoot: "/help/a.htm" is
    // looked up as sourceRoot + "/help/a.htm".
    while (relative.starts_with('/'))
        relative.erase(0, 1);
    if (!relative.empty() && !sourceRoot.empty()) {
        const std::string stored = StripTrailingSeparator(sourceRoot) + "/" + relative;
        // An empty isStored test counts as not stored, so the lookup falls through to the file
        // beside the eBook.
        if (isStored && isStored(stored)) {
            result.kind = HelpContents::Kind::ShowPage;
            result.target = content::EscapeUrlPath(stored);
            return result;
        }
    }
    // This uses the trimmed name, not the slash-stripped one; an empty result from PathBesideEBook
    // goes straight to Missing.
    std::string beside = PathBesideEBook(eBookFolder, name);
    std::error_code ec;
    if (!beside.empty() && std::filesystem::is_regular_file(beside, ec)) {
        result.kind = HelpContents::Kind::OpenFile;
        result.target = std::move(beside);
        return result;
    }
    result.kind = HelpContents::Kind::Missing;
    result.text = "The eBook's help file " + EscapeControls(name) + " is not there.";
    return result;
}

} // namespace fw::reader
