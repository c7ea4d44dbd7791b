/*
 * Reads and writes the paper, orientation and margins under the page-setup key. Margins are stored
 * as inch strings and held in millimetres. Every load and save passes through Checked, so an
 * unknown paper or margins that do not fit fall back to defaults. PrintHeaderSession writes a
 * page's header and footer at construction after keeping the old values, and Restore writes those
 * back. The destructor calls Restore; a non-null registry_ marks a restore still owed.
 */
#include "reader/PageSetup.h"

#include "core/CaseFold.h"
#include "core/PathOps.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace fw::reader {

namespace {

constexpr double kMmPerInch = 25.4;

// Portrait width and height in millimetres.
constexpr std::array<PaperSize, 8> kPapers{{
    {"A4", 210, 297},
    {"Letter", 215.9, 279.4},
    {"Legal", 215.9, 355.6},
    {"A3", 297, 420},
    {"A5", 148, 210},
    {"B5", 176, 250},
    {"Executive", 184.15, 266.7},
    {"Tabloid", 279.4, 431.8},
}};

constexpr std::string_view kPaper = "paper";
constexpr std::string_view kOrientation = "orientation";
constexpr std::array<std::string_view, 4> kMarginNames{"margin_top", "margin_bottom", "margin_left",
                                                       "margin_right"};

// A number written as the key holds it; nothing for anything else.
std::optional<double> ParseInches(std::string_view text) {
    // Surrounding spaces are accepted, but from_chars must consume the rest, so " 0.75 " reads
    // 0.75 while "0.75in", inf and nan read nothing.
    const std::string t = Trim(text);
    double value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatInches(double mm) {
    char text[32];
    // 19.05 mm / 25.4 = 0.75, written "0.750000".
    std::snprintf(text, sizeof text, "%.6f", mm / kMmPerInch);
    return text;
}

// Margins that leave room for the page's text: none negative, and at least a quarter of
// the paper's width and height left between them.
bool MarginsFit(const PageSetup& s, const PaperSize& paper) {
    // Landscape swaps the axes: A4 is then 297 wide and 210 high.
    const double width = s.landscape ? paper.heightMm : paper.widthMm;
    const double height = s.landscape ? paper.widthMm : paper.heightMm;
    for (double m : {s.marginTopMm, s.marginBottomMm, s.marginLeftMm, s.marginRightMm})
        if (!(m >= 0)) return false;
    // A4 portrait allows 0.75 × 210 = 157.5 mm across, so left and right margins of 80 mm each
    // (160) fail and all four margins reset.
    return s.marginLeftMm + s.marginRightMm <= width * 0.75 &&
           s.marginTopMm + s.marginBottomMm <= height * 0.75;
}

// `s` with every field that makes no sense set to its default.
PageSetup Checked(PageSetup s) {
    const PageSetup defaults;
    const PaperSize* paper = FindPaper(s.paper);
    // The default "A4" is in the table, so paper is non-null after this.
    if (!paper) {
        s.paper = defaults.paper;
        paper = FindPaper(s.paper);
    } else {
        // The name takes the table's spelling: "a4" is kept as "A4".
        s.paper = std::string(paper->name);
    }
    // The four margins fall back together, never one by one.
    if (!MarginsFit(s, *paper)) {
        s.marginTopMm = defaults.marginTopMm;
        s.marginBottomMm = defaults.marginBottomMm;
        s.marginLeftMm = defaults.marginLeftMm;
        s.marginRightMm = defaults.marginRightMm;
    }
    return s;
}

// A value that is there, whatever its type, reads as its text (non-strings as empty).
std::optional<std::string> ReadIfThere(const Registry& registry, std::string_view name) {
    // Unlike ReadString, this tells a missing value from an empty one, which the print session
    // needs to put back exactly what was there.
    auto value = registry.Find(kPageSetupKey, name);
    if (!value) return std::nullopt;
    return value->AsString();
}

} // namespace

std::span<const PaperSize> PaperSizes() {
    return kPapers;
}

const PaperSize* FindPaper(std::string_view name) {
    for (const PaperSize& p : kPapers)
        if (SameTextIgnoreCase(p.name, name)) return &p;
    return nullptr;
}

PageSetup LoadPageSetup(const Registry& registry) {
    PageSetup s;
    // Without the key, nothing is read and the defaults are returned.
    if (!registry.KeyExists(kPageSetupKey)) return s;
    if (auto paper = ReadIfThere(registry, kPaper)) s.paper = *paper;
    // A missing orientation or any text but "landscape" reads as portrait.
    s.landscape =
        SameTextIgnoreCase(Trim(registry.ReadString(kPageSetupKey, kOrientation)), "landscape");
    double* margins[] = {&s.marginTopMm, &s.marginBottomMm, &s.marginLeftMm, &s.marginRightMm};
    for (std::size_t i = 0; i < kMarginNames.size(); ++i) {
        // A margin that does not parse keeps its default; Checked then judges all four together.
        if (auto inches = ParseInches(registry.ReadString(kPageSetupKey, kMarginNames[i])))
            *margins[i] = *inches * kMmPerInch;
    }
    return Checked(std::move(s));
}

void SavePageSetup(Registry& registry, const PageSetup& setup) {
    // Saving through Checked stores only values that a later load accepts unchanged, apart from
    // rounding to six decimals.
    const PageSetup s = Checked(setup);
    registry.WriteString(kPageSetupKey, kPaper, s.paper);
    registry.WriteString(kPageSetupKey, kOrientation, s.landscape ? "landscape" : "portrait");
    const double margins[] = {s.marginTopMm, s.marginBottomMm, s.marginLeftMm, s.marginRightMm};
    for (std::size_t i = 0; i < kMarginNames.size(); ++i)
        registry.WriteString(kPageSetupKey, kMarginNames[i], FormatInches(margins[i]));
}

PrintHeaderSession::PrintHeaderSession(Registry& registry, const PrintTexts& pageTexts) {
    // Without the key, registry_ stays null, so Restore and the destructor do nothing.
    if (!registry.KeyExists(kPageSetupKey)) return;
    // Kept before anything is written; an empty optional records a missing value, to be deleted on
    // restore.
    header_ = ReadIfThere(registry, "header");
    footer_ = ReadIfThere(registry, "footer");
    // Set before writing so that Restore in the catch below can undo a header already written.
    registry_ = &registry;
    try {
        registry.WriteString(kPageSetupKey, "header", pageTexts.header);
        registry.WriteString(kPageSetupKey, "footer", pageTexts.footer);
    } catch (...) {
        Restore(); // the header may have been written already
        throw;
    }
}

PrintHeaderSession::PrintHeaderSession(PrintHeaderSession&& other) noexcept
    : registry_(std::exchange(other.registry_, nullptr)), header_(std::move(other.header_)),
      footer_(std::move(other.footer_)) {}

PrintHeaderSession::~PrintHeaderSession() {
    try {
        Restore();
    } catch (...) {
        // The store went away meanwhile; nothing more can be done.
    }
}

void PrintHeaderSession::Restore() {
    // Clearing registry_ first makes a second call, or the destructor after an explicit call, do
    // nothing, even when a write below throws.
    Registry* registry = std::exchange(registry_, nullptr);
    if (!registry) return;
    const auto put = [&](std::string_view name, const std::optional<std::string>& kept) {
        if (kept)
            registry->WriteString(kPageSetupKey, name, *kept);
        else
            registry->DeleteValue(kPageSetupKey, name);
    };
    put("header", header_);
    put("footer", footer_);
}

} // namespace fw::reader
