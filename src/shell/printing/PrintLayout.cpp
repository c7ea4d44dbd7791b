#include "shell/printing/PrintLayout.h"

#include <QPageSize>

#include <cmath>

namespace fw::shell {

namespace {

// Two sizes in millimetres that differ by less than a millimetre name one paper.
bool SameSize(QSizeF a, QSizeF b) {
    return std::abs(a.width() - b.width()) < 1 && std::abs(a.height() - b.height()) < 1;
}

} // namespace

QPageLayout PaperLayout(const reader::PageSetup& setup) {
    const reader::PaperSize* paper = reader::FindPaper(setup.paper);
    if (!paper) paper = reader::FindPaper(reader::PageSetup().paper);
    const QPageSize size(QSizeF(paper->widthMm, paper->heightMm), QPageSize::Millimeter,
                         QString::fromUtf8(paper->name.data(), qsizetype(paper->name.size())),
                         QPageSize::FuzzyMatch);
    return QPageLayout(
        size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(setup.marginLeftMm, setup.marginTopMm, setup.marginRightMm, setup.marginBottomMm),
        QPageLayout::Millimeter);
}

reader::PageSetup SetupOf(const QPageLayout& layout) {
    reader::PageSetup setup;
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    setup.paper = layout.pageSize().key().toStdString();
    for (const reader::PaperSize& paper : reader::PaperSizes()) {
        if (SameSize(size, QSizeF(paper.widthMm, paper.heightMm))) {
            setup.paper = std::string(paper.name);
            break;
        }
    }
    setup.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    setup.marginTopMm = margins.top();
    setup.marginBottomMm = margins.bottom();
    setup.marginLeftMm = margins.left();
    setup.marginRightMm = margins.right();
    return setup;
}

QPageLayout ContentLayout(const QPageLayout& paper, const reader::PrintTexts& texts) {
    QPageLayout content = paper;
    content.setUnits(QPageLayout::Millimeter);
    QMarginsF margins = paper.margins(QPageLayout::Millimeter);
    if (!texts.header.empty()) margins.setTop(margins.top() + kPrintBandMm);
    if (!texts.footer.empty()) margins.setBottom(margins.bottom() + kPrintBandMm);
    content.setMinimumMargins(QMarginsF());
    content.setMargins(margins);
    return content;
}

PrintBands BandsOn(const QPageLayout& paper, const reader::PrintTexts& texts) {
    const QSizeF page = paper.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF m = paper.margins(QPageLayout::Millimeter);
    const double width = page.width() - m.left() - m.right();
    PrintBands bands;
    if (!texts.header.empty()) bands.header = QRectF(m.left(), m.top(), width, kPrintBandMm);
    if (!texts.footer.empty())
        bands.footer =
            QRectF(m.left(), page.height() - m.bottom() - kPrintBandMm, width, kPrintBandMm);
    return bands;
}

} // namespace fw::shell
