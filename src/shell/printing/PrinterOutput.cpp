#include "shell/printing/PrinterOutput.h"

#include "core/TempFiles.h"
#include "shell/language/ShellText.h"
#include "shell/model/Error.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrinter>
#include <QThread>

#include <algorithm>
#include <exception>
#include <memory>

namespace fw::shell {

namespace {

constexpr int kMostDotsPerInch = 300;

[[noreturn]] void Fail(const QString& fault) {
    throw PrintError(fault.toStdString());
}

// Paints every page; throws the fault (a PrintError, or what the temporary folder gave).
void PaintPages(const QByteArray& pdf, QPrinter* printer) {
    // The document is read from a file of the private temporary folder (the printed page
    // may hold what a reader typed into a form), removed at once.
    const QString file = QString::fromStdString(TempFileName()) + QStringLiteral(".pdf");
    QFile copy(file);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) || copy.write(pdf) != pdf.size() ||
        !copy.flush()) {
        copy.remove();
        Fail(Folioweaver::tr("the printed pages cannot be written to %1").arg(file));
    }
    copy.close();
    QPdfDocument document;
    const bool loaded = document.load(file) == QPdfDocument::Error::None;
    QFile::remove(file);
    if (!loaded || document.pageCount() < 1)
        Fail(Folioweaver::tr("the printed pages cannot be read"));

    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        Fail(Folioweaver::tr("the printer %1 cannot be used").arg(printer->printerName()));
    const double dpi = std::min(printer->resolution(), kMostDotsPerInch);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !printer->newPage()) {
            painter.end();
            Fail(Folioweaver::tr("the printer %1 stopped").arg(printer->printerName()));
        }
        const QSizeF points = document.pagePointSize(page);
        const QSize dots((points * dpi / 72.0).toSize());
        const QImage picture = document.render(page, dots);
        if (picture.isNull()) {
            painter.end();
            Fail(Folioweaver::tr("page %1 cannot be drawn").arg(page + 1));
        }
        painter.drawImage(QRectF(painter.viewport()), picture);
    }
    painter.end();
}

} // namespace

QThread* PrintPdfOnPrinter(QByteArray pdf, QPrinter* printer, QObject* context,
                           std::function<void(std::exception_ptr fault)> done) {
    auto fault = std::make_shared<std::exception_ptr>();
    QThread* worker = QThread::create([pdf = std::move(pdf), printer, fault] {
        try {
            PaintPages(pdf, printer);
        } catch (...) {
            *fault = std::current_exception();
        }
    });
    QObject::connect(worker, &QThread::finished, context,
                     [fault, done = std::move(done)] { done(*fault); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return worker;
}

} // namespace fw::shell
