#include "shell/model/NavigationRules.h"

#include "content/ContentUrl.h"
#include "content/ErrorPage.h"
#include "core/CaseFold.h"
#include "core/PathOps.h"
#include "feedback/FormAction.h"

namespace fw::shell {

namespace {

bool IsEngineOwnUrl(std::string_view url) {
    return StartsWithIgnoreCase(url, "about:") || StartsWithIgnoreCase(url, "data:") ||
           StartsWithIgnoreCase(url, "blob:");
}

bool HasControlCharacter(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// True when a step of the path starts with the program-link marker (">"): the engine's URL
// of such a path is a program link, whatever folder precedes the step.
bool HasProgramStep(std::string_view path) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        const bool stepStart = i == 0 || path[i - 1] == '/' || path[i - 1] == '\\';
        if (stepStart && path[i] == '>') return true;
    }
    return false;
}

} // namespace

std::string DesignUrl(std::string_view engineUrl) {
    if (!engineUrl.starts_with(kContentScheme)) return std::string(engineUrl);
    std::string_view rest = engineUrl.substr(kContentScheme.size());
    // Only the path counts: a ">" inside a query or fragment is no program marker.
    std::string_view path = rest.substr(0, rest.find_first_of("?#"));
    for (size_t i = 0; i < path.size(); ++i) {
        bool segmentStart = i == 0 || path[i - 1] == '/' || path[i - 1] == '\\';
        if (!segmentStart) continue;
        std::string_view at = rest.substr(i);
        // The marker, as the content layer decides it: ">" or its escape.
        if (!content::IsProgramLink(std::string(kContentScheme) + std::string(at))) continue;
        const size_t marker = at.starts_with('>') ? 1 : 3;
        return std::string(kContentScheme) + ">" + std::string(at.substr(marker));
    }
    return std::string(engineUrl);
}

NavigationDecision ClassifyNavigation(std::string_view url, const NavigationContext& context) {
    NavigationDecision decision;
    // Outside URL: a colon early on and not internal.
    if (url.substr(0, 20).find(':') != std::string_view::npos && !IsContentOrScriptUrl(url)) {
        if (IsEngineOwnUrl(url)) return decision;
        decision.kind = StartsWithIgnoreCase(url, "res") ? NavigationKind::SuppressedError
                                                         : NavigationKind::OutsideUrl;
        return decision;
    }
    std::string_view special = FindSpecialLink(url);
    if (!special.empty()) {
        decision.kind = NavigationKind::SpecialLink;
        decision.special = std::string(special);
        return decision;
    }
    decision.normalised = NormalisePath(url);
    if (IsScriptOrServerLink(decision.normalised)) return decision;
    // Program links are recognised on the URL as given: normalising "../" steps can eat
    // the prefix and the marker, which would make a program link look like a stored file.
    if (content::IsProgramLink(url)) {
        decision.kind = NavigationKind::ProgramLink;
        return decision;
    }
    // Decided on the file the content server would serve: escapes decoded, so that a
    // document for its program is one however its name is spelt.
    if (context.needsExternalOpen) {
        const std::string file = content::RequestPath(url);
        const std::string fileUrl = std::string(kContentScheme) + file;
        if (!file.empty() && context.needsExternalOpen(fileUrl)) {
            decision.kind = NavigationKind::OutsideDocument;
            decision.normalised = fileUrl;
        }
    }
    return decision;
}

bool LeavesWindow(NavigationKind kind) {
    return kind == NavigationKind::OutsideUrl || kind == NavigationKind::OutsideDocument ||
           kind == NavigationKind::ProgramLink;
}

std::optional<std::string> PlainPageTarget(std::string_view path,
                                           const NavigationContext& context) {
    const std::string_view rest = path.substr(LinkPathLength(path));
    if (HasControlCharacter(path)) return std::nullopt;
    // The file the content server serves for this path: escapes decoded (once, as the
    // server decodes them), "\" made "/", folder steps resolved.
    const std::string decoded = content::RequestPath(content::MakeContentUrl(path));
    if (decoded.empty() || HasControlCharacter(decoded) || HasProgramStep(decoded))
        return std::nullopt;
    std::string target = content::EscapeUrlPath(decoded);
    target += rest;
    const std::string url = content::MakeContentUrl(target);
    if (DesignUrl(url) != url || ClassifyNavigation(url, context).kind != NavigationKind::Proceed)
        return std::nullopt;
    return target;
}

std::optional<std::string> EBookFormActionUrl(std::string_view engineUrl) {
    const std::string design = DesignUrl(engineUrl);
    if (!design.starts_with(kContentScheme) || content::IsProgramLink(design)) return std::nullopt;
    std::string url = NormalisePath(design);
    if (!feedback::IsFormActionUrl(url)) return std::nullopt;
    return url;
}

bool UsesReaderInput(EngineNavigation type) {
    return type == EngineNavigation::LinkClicked || type == EngineNavigation::FormSubmitted;
}

bool StartedByReader(const NavigationSource& source) {
    if (source.pageRequest) return false;
    if (source.type == EngineNavigation::Typed || source.programRequest) return true;
    return UsesReaderInput(source.type) && source.readerInput;
}

LeavingDecision DecideLeaving(const NavigationSource& source, std::string_view url) {
    if (StartedByReader(source)) return LeavingDecision::HandOff;
    const bool engineLoads = url.starts_with(kContentScheme) ||
                             StartsWithIgnoreCase(url, "http:") ||
                             StartsWithIgnoreCase(url, "https:");
    return !source.mainFrame && engineLoads ? LeavingDecision::ShowInFrame
                                            : LeavingDecision::Cancel;
}

std::string TargetName(std::string_view url) {
    if (!url.starts_with(kContentScheme)) return std::string(url);
    const std::string design = DesignUrl(url);
    std::string_view rest = std::string_view(design).substr(kContentScheme.size());
    if (rest.starts_with('>')) return content::PercentDecode(rest.substr(1));
    const std::string path = content::PercentDecode(rest.substr(0, rest.find_first_of("?#")));
    return std::string(FileNamePart(path));
}

NewWindowDecision ClassifyNewWindow(std::string_view url, const NavigationContext& context) {
    NewWindowDecision decision;
    if (url.starts_with(kContentScheme)) {
        if (const auto page = PlainPageTarget(url.substr(kContentScheme.size()), context)) {
            decision.kind = NewWindowKind::SecondProcess;
            decision.url = content::MakeContentUrl(*page);
        }
    } else if (StartsWithIgnoreCase(url, "http:") || StartsWithIgnoreCase(url, "https:")) {
        decision.kind = NewWindowKind::Desktop;
        decision.url = std::string(url);
    }
    return decision;
}

std::string StatusTextFor(std::string_view url, bool presentationMode,
                          std::string_view sourceRoot) {
    if (!url.starts_with(kContentScheme)) return std::string(url);
    std::string rest = DesignUrl(url).substr(kContentScheme.size());
    for (char& c : rest)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    if (!presentationMode) return rest;
    if (rest.starts_with('>')) return "External:" + rest;
    // The path alone decides; a query or fragment stays with the name.
    const std::string_view path = std::string_view(rest).substr(0, rest.find_first_of("?#"));
    for (const std::string_view shown : {path, path.substr(path.starts_with('/') ? 1 : 0)}) {
        // A catalog of Windows paths is reached as "/c:/site/...".
        if (content::LiesBelow(shown, sourceRoot))
            return "Internal:" + content::ShownName(shown, sourceRoot) + rest.substr(path.size());
    }
    return "Internal:" + rest;
}

} // namespace fw::shell
