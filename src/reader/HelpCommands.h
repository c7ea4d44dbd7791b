#pragma once
// The Help menu and the about box: their texts and addresses, and what the contents
// command does.
//
// - Local help: the pages written for this program lie in "Demoweb/" beside the
//   executable (CMake copies Demoweb/ of the repository there): index.htm (authoring help),
//   support.htm, and one page per tab of the options dialog (OptionsTabHelpPage). The shell
//   shows them with NavigatePage(LocalHelpPage(executable, page)).
// - The product web site: a setting of the build (the CMake cache variable
//   FW_PRODUCT_SITE, empty by default). Without a usable address (http or https) the web
//   items (user help, product home page, the about box's link) are hidden: WebHelp::offered.
// - The contents command: HelpContents decides; see there.
// - The about box: "产品 Folioweaver 2000 " followed by the program's version (the one
//   `folioweaver --version` prints, the project's version in CMake), and a line naming the
//   Qt and browser engine versions the shell passes in.

#include <functional>
#include <string>
#include <string_view>

namespace fw::reader {

inline constexpr std::string_view kProductText = "产品 Folioweaver 2000 ";
inline constexpr std::string_view kNotInPresentation = "Only available in compiled presentation";

inline constexpr std::string_view kHelpFolder = "Demoweb/";
inline constexpr std::string_view kAuthoringHelpPage = "index.htm";
inline constexpr std::string_view kSupportPage = "support.htm";

// The program's version, "1.0.0": the one version the about box, `--version` and the
// packages show.
std::string_view ProgramVersion();
// "产品 Folioweaver 2000 1.0.0".
std::string AboutVersionLine();
// "Qt 6.4.2, Qt WebEngine 6.4.2 (Chromium 102.0.5005.177)": the versions the shell
// reports (qVersion(), qWebEngineVersion(), qWebEngineChromiumVersion()); an empty one is
// left out.
std::string AboutPlatformLine(std::string_view qtVersion, std::string_view engineVersion,
                              std::string_view chromiumVersion);

// The folder of the running executable followed by "Demoweb/"; for an installed program
// without that folder beside it, the shared data folder's "../share/folioweaver/Demoweb/".
std::string LocalHelpFolder(std::string_view executablePath);
// A page of that folder.
std::string LocalHelpPage(std::string_view executablePath, std::string_view page);
// The help page of a tab of the options dialog, by the tab's design name ("General" ->
// "general.htm", "Intface" -> "function.htm", "Appearance" -> "appearan.htm", "Validity"
// -> "branding.htm", "TabSheet1" -> "feedback.htm", "TabSheet2" -> "director.htm");
// empty for another name.
std::string_view OptionsTabHelpPage(std::string_view tabName);

// The web help of the product.
struct WebHelp {
    bool offered = false; // false: hide mUserHelp, mFolioweaverHome and the about box link
    std::string home;     // the site (mFolioweaverHome, the about box's link)
    std::string userHelp; // the site followed by "/userhelp.htm" (mUserHelp)
};
// The web help for a site address: offered only for an absolute http or https address
// without spaces or control characters.
WebHelp WebHelpFor(std::string_view site);
// The web help of this build (FW_PRODUCT_SITE).
WebHelp BuiltWebHelp();

// What the contents command (mHelpContents) does.
struct HelpContents {
    enum class Kind {
        Message,  // show `text` (outside an eBook)
        Nothing,  // the eBook has no help file (StandardHelp clear, or no HelpFile)
        ShowPage, // the help file is stored in the eBook: NavigatePage(target) in the viewer
                  // (`target` is the stored path with "%", "?", "#" escaped)
        OpenFile, // a file beside the eBook: open `target` with the desktop's handler
        Missing,  // the help file is neither: `text` names it (control characters shown
                  // as \xNN), for the status line
    };
    Kind kind = Kind::Nothing;
    std::string target;
    std::string text;
};

// True when a path names a stored file of the eBook (a catalog look-up).
using StoredFileTest = std::function<bool(std::string_view path)>;

// The help file `helpFile` (the options record's HelpFile, relative to the eBook's folder;
// untrusted) of an eBook compiled from `sourceRoot` and lying in `eBookFolder`: stored in
// the eBook below the source folder, it is shown in the viewer; otherwise a file inside
// the eBook's folder (symbolic links resolved: nothing outside it) is opened with the
// desktop's handler.
HelpContents DecideHelpContents(bool presentationMode, bool standardHelp, std::string_view helpFile,
                                std::string_view sourceRoot, std::string_view eBookFolder,
                                const StoredFileTest& isStored);

} // namespace fw::reader
