#pragma once
// How the main window treats each navigation its browser announces, as plain functions
// of the URL text: the window only carries out the decision. The URL text is the design
// form: the content scheme directly followed by the path, and a program link as the
// prefix followed by ">" (DesignUrl turns what the engine reports into it).

#include "core/SpecialLinks.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fw::shell {

// The special links (src/core/SpecialLinks): a URL ending in one of their names is a
// command of the window.
using fw::FindSpecialLink;
using fw::kSpecialLinks;
using fw::SpecialLink;
using fw::SpecialLinkCommand;

// The engine reports a link such as ">setup.sh" resolved against the page's folder
// (fv32pp:/site/docs/%3Esetup.sh); the design form of that link is the prefix directly
// followed by ">" and the rest (fv32pp:>setup.sh). Other URLs are returned as they are.
std::string DesignUrl(std::string_view engineUrl);

enum class NavigationKind {
    Proceed,         // the browser goes on
    OutsideUrl,      // cancelled, handed to the desktop (http:, mailto: ...)
    SuppressedError, // cancelled silently (the engine's own "res:" error pages)
    SpecialLink,     // cancelled; the command of `special` runs once the browser is idle
    OutsideDocument, // cancelled; the stored file is opened with its program
    ProgramLink,     // cancelled; a program beside the eBook is started
};

struct NavigationDecision {
    NavigationKind kind = NavigationKind::Proceed;
    std::string special; // SpecialLink: the link name
    // The URL after NormalisePath (from rule 4 on); for OutsideDocument the internal URL of
    // the file the content server serves for it (escapes decoded, no query or fragment).
    std::string normalised;
};

struct NavigationContext {
    // A stored file that the browser cannot show itself (false in authoring mode), asked
    // with the internal URL of the file the content server serves for the link (its escapes
    // decoded: "report%2Epdf" is report.pdf).
    std::function<bool(std::string_view normalisedUrl)> needsExternalOpen;
};

// The first rule that applies decides: outside URL, special link, script or server link
// (proceeds), stored file for an outside program, program link, otherwise proceed. Form
// submissions are not classified here. URLs the engine keeps for itself ("about:",
// "data:", "blob:") proceed.
NavigationDecision ClassifyNavigation(std::string_view url, const NavigationContext& context);

// True for the kinds that take something out of the window: an address or a file handed
// to the desktop, a program started.
bool LeavesWindow(NavigationKind kind);

// A page that the window shows because a page or an eBook named it, not the reader: the
// next page of a form action and the page a GENERATE action fills in, the eBook's home page,
// a location kept in the history, the favorites or the page history box, a search hit.
// `path` is the path as it was named (after the scheme prefix: percent escapes, "\", "../"
// steps, a query and a fragment). It is decided once, on the decoded form, the file the
// content server serves for it (RequestPath): only a plain page of the window passes (no
// program link, which a step starting with ">" makes of any URL; no special link, no
// document for another program, no control character). The answer is the path to give the
// browser (the decoded path with "%", "?" and "#" escaped, then the query and fragment as
// named), or nothing.
std::optional<std::string> PlainPageTarget(std::string_view path, const NavigationContext& context);

// The action URL of a form of the eBook's form actions, as the form actions take it (folder
// steps resolved), from the URL the engine gives; nothing when the URL is no internal URL,
// names a program (a program link is no form of the eBook's pages), or its last element
// starts with no action keyword.
std::optional<std::string> EBookFormActionUrl(std::string_view engineUrl);

// The engine's own account of how a navigation began (its navigation types, in its order).
// A clicked link is link-clicked and a submitted form form-submitted, but a script that
// sets the location or submits a form after the page has loaded gets the same types; a
// script or a meta refresh while the page loads is a redirect, a frame's own load "other".
enum class EngineNavigation {
    LinkClicked,
    Typed,
    FormSubmitted,
    BackForward,
    Reload,
    Other,
    Redirect
};

// Who stands behind one navigation.
struct NavigationSource {
    EngineNavigation type = EngineNavigation::Other;
    bool mainFrame = true;
    // A click or key press of the reader in the page that no navigation has answered yet.
    bool readerInput = false;
    // The program asked for exactly this navigation (a frame chosen in its own controls).
    bool programRequest = false;
    // The program makes this navigation to a page that a page or the eBook named
    // (PlainPageTarget): never the reader's, whatever the engine calls it.
    bool pageRequest = false;
};

// Whether the reader started the navigation, or the program did for the reader: the
// program's own loads (typed) and frame navigations; a link-clicked or form-submitted
// navigation with the reader's input behind it. A redirect, a meta refresh, a frame's own
// load, back and forward, reload, a script acting without the reader, and the program's
// loads of a page that a page named are not.
bool StartedByReader(const NavigationSource& source);

// True for the navigation types that answer the reader's input (link-clicked,
// form-submitted): the first such navigation after a click or key uses it up, so a later
// script cannot borrow it.
bool UsesReaderInput(EngineNavigation type);

// What becomes of a navigation that would take something out of the window.
enum class LeavingDecision {
    HandOff,     // as the reader asked: to the desktop, or the program started
    Cancel,      // nothing happens
    ShowInFrame, // the frame shows the program's own page naming the target, with a link
};
// The reader's navigations are handed off. Anything else is cancelled; in a frame, where a
// page of the program can stand in for the target (an internal URL or a web address,
// which the engine would load itself), the frame shows that page instead.
LeavingDecision DecideLeaving(const NavigationSource& source, std::string_view url);

// The name of a navigation's target for the reader: the program and its parameters of a
// program link, the file name of an internal URL, any other URL as it is. `url` is the
// engine's form (percent escapes are decoded for the name).
std::string TargetName(std::string_view url);

// A navigation taken over from a new window (`url` in its design form). A page's script
// may open one with any click of the reader, on plain text too, so a new window never
// starts a program and never opens a document for another program: only a plain page of
// the eBook (PlainPageTarget, decided on the file it names) opens a second copy of the
// program at that page, and only a web address (http, https) goes to the desktop's
// browser. Anything else is dropped: about: pages, program links, stored documents for
// their program, special links, local files, other schemes.
enum class NewWindowKind { Drop, SecondProcess, Desktop };
struct NewWindowDecision {
    NewWindowKind kind = NewWindowKind::Drop;
    // SecondProcess: the internal URL of the page decided on; Desktop: the web address.
    std::string url;
};
NewWindowDecision ClassifyNewWindow(std::string_view url, const NavigationContext& context);

// Status panel text for a link the mouse is over: an internal URL without its prefix,
// in an eBook preceded by "External:" for a program link and "Internal:" otherwise; any
// other text unchanged. In an eBook a file below the source folder `sourceRoot` is named
// below it ("Internal:docs/a.htm#part"), never by the author's folders; a file elsewhere
// by its whole path. Control characters are shown as "_".
std::string StatusTextFor(std::string_view url, bool presentationMode,
                          std::string_view sourceRoot = {});

} // namespace fw::shell
