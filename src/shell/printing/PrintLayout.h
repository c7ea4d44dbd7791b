#pragma once
// The paper a page prints on, and the room its header and footer take on it.
//
// The reader's page setup (reader::PageSetup: paper, orientation, margins) is the paper.
// The engine lays the page's content out inside the margins, less a band below the top
// margin when the page has a header and a band above the bottom margin when it has a
// footer; the header and footer are then drawn into those bands of every page
// (PageDecoration), so they never cover a line of the content.

#include "reader/PageSetup.h"
#include "reader/PrintHeader.h"

#include <QPageLayout>
#include <QRectF>

namespace fw::shell {

// The height of the band that a header or a footer takes, in millimetres.
inline constexpr double kPrintBandMm = 8.0;

// The page setup as Qt's page layout (millimetres).
QPageLayout PaperLayout(const reader::PageSetup& setup);
// A page layout (as a page setup dialog leaves it) as the reader's page setup. A paper the
// page setup does not offer keeps its name; SavePageSetup then saves the default paper.
reader::PageSetup SetupOf(const QPageLayout& layout);

// The layout the engine lays the page's content out on: `paper`, its top margin grown by
// the header's band when there is a header, its bottom margin by the footer's band when
// there is a footer.
QPageLayout ContentLayout(const QPageLayout& paper, const reader::PrintTexts& texts);

// Where the header and the footer are drawn on a page of `paper`, in millimetres from the
// paper's top left corner: the bands inside the margins. Empty for a text that is empty.
struct PrintBands {
    QRectF header;
    QRectF footer;
};
PrintBands BandsOn(const QPageLayout& paper, const reader::PrintTexts& texts);

} // namespace fw::shell
