#include "shell/printing/PrinterOutput.h"

#include "core/TempFiles.h"
#include "shell/language/ShellText.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrinter>
#include <QThread>

#include <algorithm>
#include <memory>

namespace fw::shell {

namespace {

constexpr int kMostDotsPerInch = 300;

// Paints every page; the fault, or empty.
QString PaintPages(const QByteArray& pdf, QPrinter* printer) {
    // The document is read from a file of the private temporary folder (the printed page
    // may hold what a reader typed into a form), removed at once.
    QString file;
    try {
        file = QString::fromStdString(TempFileName()) + QStringLiteral(".pdf");
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    QFile copy(file);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) || copy.write(pdf) != pdf.size() ||
        !copy.flush()) {
        copy.remove();
        return Folioweaver::tr("the printed pages cannot be written to %1").arg(file);
    }
    copy.close();
    QPdfDocument document;
    const bool loaded = document.load(file) == QPdfDocument::Error::None;
    QFile::remove(file);
    if (!loaded || document.pageCount() < 1)
        return Folioweaver::tr("the printed pages cannot be read");

    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        return Folioweaver::tr("the printer %1 cannot be used").arg(printer->printerName());
    const double dpi = std::min(printer->resolution(), kMostDotsPerInch);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !printer->newPage()) {
            painter.end();
            return Folioweaver::tr("the printer %1 stopped").arg(printer->printerName());
        }
        const QSizeF points = document.pagePointSize(page);
        const QSize dots((points * dpi / 72.0).toSize());
        const QImage picture = document.render(page, dots);
        if (picture.isNull()) {
            painter.end();
            return Folioweaver::tr("page %1 cannot be drawn").arg(page + 1);
        }
        painter.drawImage(QRectF(painter.viewport()), picture);
    }
    painter.end();
    return {};
}

} // namespace

QThread* PrintPdfOnPrinter(QByteArray pdf, QPrinter* printer, QObject* context,
                           std::function<void(const QString& fault)> done) {
    auto fault = std::make_shared<QString>();
    QThread* worker = QThread::create(
        [pdf = std::move(pdf), printer, fault] { *fault = PaintPages(pdf, printer); });
    QObject::connect(worker, &QThread::finished, context,
                     [fault, done = std::move(done)] { done(*fault); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return worker;
}

} // namespace fw::shell
