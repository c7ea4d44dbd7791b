/*
 * Puts the header and footer on each page of a laid-out PDF by overlaying a second PDF. TextPages
 * draws the texts, page for page, into a PDF with the same paper and page count. DecoratePdf then
 * loads both with qpdf, turns each text page into a form XObject, copies it into the content
 * document and draws it over the matching content page. The content's own drawing is wrapped in a
 * saved graphics state, so whatever state it leaves does not affect the texts. Any exception
 * inside becomes a PrintError.
 */
#include "shell/printing/PageDecoration.h"

#include "shell/model/Error.h"
#include "shell/printing/PrintLayout.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace fw::shell {

namespace {

// Millimetres per inch, used to turn the bands, given in millimetres, into the writer's dots.
constexpr double kMmPerInch = 25.4;
constexpr double kFontPoints = 9;

// A PDF of `pages` pages of `paper`, blank but for the header and footer in their bands.
QByteArray TextPages(int pages, const reader::PrintTexts& texts, const QPageLayout& paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Folioweaver"));
    // Zero margins put the painter's origin at the paper's corner, which is where the bands'
    // millimetres are measured from.
    writer.setPageLayout(QPageLayout(paper.pageSize(), paper.orientation(), QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer)) throw PrintError("the header and footer cannot be drawn");
    QFont font(QStringLiteral("sans-serif"));
    font.setPointSizeF(kFontPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured on the writer, so widths come out in the same dots as the band rectangles.
    const QFontMetricsF metrics(font, &writer);
    // At 1200 dots per inch this is 1200 / 25.4, about 47.2 dots per millimetre, so a band 8 mm
    // high is about 378 dots.
    const double dotsPerMm = writer.resolution() / kMmPerInch;
    const auto toDots = [&](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    const PrintBands bands = BandsOn(paper, texts);
    const auto draw = [&](const std::string& text, const QRectF& band, Qt::Alignment where) {
        // An empty text draws nothing in its band.
        if (text.empty()) return;
        const QRectF area = toDots(band);
        // Cut at the band's width; for example, a title wider than the band ends in an ellipsis.
        const QString line =
            metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, area.width());
        // drawText with a rectangle and flags takes the text as it is: no markup, no format.
        painter.drawText(area, int(Qt::AlignLeft | where | Qt::TextSingleLine), line);
    };
    // A new page is started only between pages, so the PDF has exactly `pages` pages, the count
    // checked below.
    for (int page = 0; page < pages; ++page) {
        if (page > 0) writer.newPage();
        draw(texts.header, bands.header, Qt::AlignTop);
        draw(texts.footer, bands.footer, Qt::AlignBottom);
    }
    painter.end();
    return bytes;
}

} // namespace

QByteArray DecoratePdf(const QByteArray& pdf, const reader::PrintTexts& texts,
                       const QPageLayout& paper) {
    // With nothing to draw, the content is returned without being parsed.
    if (texts.header.empty() && texts.footer.empty()) return pdf;
    try {
        QPDF content;
        content.processMemoryFile("printed page", pdf.constData(), size_t(pdf.size()));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(content).getAllPages();
        if (pages.empty()) throw PrintError("the engine printed no page");

        const QByteArray textBytes = TextPages(int(pages.size()), texts, paper);
        QPDF textPdf;
        textPdf.processMemoryFile("header and footer", textBytes.constData(),
                                  size_t(textBytes.size()));
        std::vector<QPDFPageObjectHelper> textPages = QPDFPageDocumentHelper(textPdf).getAllPages();
        // Pages are paired by index, so the two counts must agree.
        if (textPages.size() != pages.size())
            throw PrintError("the header and footer pages do not match the content");

        for (size_t i = 0; i < pages.size(); ++i) {
            QPDFPageObjectHelper& page = pages[i];
            // The text page as a form XObject, copied into the content PDF so that the content
            // page can refer to it.
            QPDFObjectHandle form = content.copyForeignObject(textPages[i].getFormXObjectForPage());
            QPDFObjectHandle resources = page.getAttribute("/Resources", true);
            if (!resources.isDictionary()) {
                resources = QPDFObjectHandle::newDictionary();
                page.getObjectHandle().replaceKey("/Resources", resources);
            }
            if (!resources.getKey("/XObject").isDictionary())
                resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
            int suffix = 0;
            // A name starting with /FwText that the page's resources do not use yet, so no XObject
            // of the content is replaced.
            const std::string name = resources.getUniqueResourceName("/FwText", suffix);
            resources.getKey("/XObject").replaceKey(name, form);
            // The operators that draw the form fitted into the page's trim box.
            const std::string placed = page.placeFormXObject(
                form, name, page.getTrimBox().getArrayAsRectangle(), true, true, true);
            // The content's own graphics state is closed off before the texts are drawn.
            page.addPageContents(QPDFObjectHandle::newStream(&content, "q\n"), true);
            // Restores the content's state, then draws the texts on top of the content.
            page.addPageContents(QPDFObjectHandle::newStream(&content, "\nQ\n" + placed), false);
        }
        QPDFWriter writer(content);
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()),
                          qsizetype(out->getSize()));
    } catch (const std::exception& error) {
        // Any failure, of qpdf or of the steps above, is reported as one PrintError with its cause
        // appended.
        throw PrintError(std::string("the printed pages cannot be completed: ") + error.what());
    }
}

} // namespace fw::shell
