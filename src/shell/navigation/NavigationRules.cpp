#include "shell/navigation/NavigationRules.h"

#include "content/ContentUrl.h"
#include "core/CaseFold.h"
#include "core/PathOps.h"

namespace fw::shell {

namespace {

bool IsEngineOwnUrl(std::string_view url) {
    return StartsWithIgnoreCase(url, "about:") || StartsWithIgnoreCase(url, "data:") ||
           StartsWithIgnoreCase(url, "blob:");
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
    if (url.substr(0, 20).find(':') != std::string_view::npos && !IsContentUrl(url)) {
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
    if (context.needsExternalOpen && context.needsExternalOpen(decision.normalised))
        decision.kind = NavigationKind::OutsideDocument;
    return decision;
}

bool LeavesWindow(NavigationKind kind) {
    return kind == NavigationKind::OutsideUrl || kind == NavigationKind::OutsideDocument ||
           kind == NavigationKind::ProgramLink;
}

bool UsesReaderInput(EngineNavigation type) {
    return type == EngineNavigation::LinkClicked || type == EngineNavigation::FormSubmitted;
}

bool StartedByReader(const NavigationSource& source) {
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

NewWindowKind ClassifyNewWindow(std::string_view url) {
    if (StartsWithIgnoreCase(url, "about:")) return NewWindowKind::Drop;
    if (url.starts_with(kContentScheme)) return NewWindowKind::SecondProcess;
    return NewWindowKind::Desktop;
}

std::string StatusTextFor(std::string_view url, bool presentationMode) {
    if (!url.starts_with(kContentScheme)) return std::string(url);
    std::string rest = DesignUrl(url).substr(kContentScheme.size());
    if (!presentationMode) return rest;
    return (rest.starts_with('>') ? "External:" : "Internal:") + rest;
}

} // namespace fw::shell
