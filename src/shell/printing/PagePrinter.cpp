/*
 * Runs one print at a time through a chain of callbacks. Print stores the texts, paper, target and
 * completion callback, then asks the engine for the PDF. Deliver receives that PDF, decorates the
 * pages and either writes them to the PDF file or hands them to a printer thread. Finish clears
 * the stored state and calls the completion callback. ReadTexts stands apart: it asks the page for
 * its META elements and turns them into the texts.
 */
#include "shell/printing/PagePrinter.h"

#include "shell/language/ErrorText.h"
#include "shell/language/ShellText.h"
#include "shell/printing/PageDecoration.h"
#include "shell/printing/PrintLayout.h"
#include "shell/printing/PrinterOutput.h"

#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <span>
#include <vector>

namespace fw::shell {

PagePrinter::PagePrinter(QObject* parent) : QObject(parent) {}

PagePrinter::~PagePrinter() {
    // worker_ is guarded, so only a thread that still exists is waited for.
    if (worker_) worker_->wait();
}

void PagePrinter::ReadTexts(QWebEnginePage* page, QObject* context,
                            std::function<void(const reader::PrintTexts&)> done) {
    if (!page) {
        // Without a page the empty texts arrive at once, before ReadTexts returns.
        done({});
        return;
    }
    // Read in the program's own world: the page's scripts cannot change what the program
    // is told (they can only change the elements themselves).
    page->runJavaScript(
        QString::fromUtf8(reader::kCollectMetaScript.data(),
                          qsizetype(reader::kCollectMetaScript.size())),
        QWebEngineScript::ApplicationWorld,
        [context = QPointer<QObject>(context), done = std::move(done)](const QVariant& result) {
            // The context is gone, so done is not called at all.
            if (!context) return;
            std::vector<reader::MetaElement> elements;
            for (const QVariant& pair : result.toList()) {
                const QVariantList parts = pair.toList();
                // Entries that are not exactly a name and a value are skipped.
                if (parts.size() != 2) continue;
                elements.push_back(
                    {parts[0].toString().toStdString(), parts[1].toString().toStdString()});
            }
            done(reader::ReadPrintMeta(elements));
        });
}

void PagePrinter::Print(QWebEnginePage* page, const reader::PrintTexts& texts,
                        const QPageLayout& paper, const QPageRanges& ranges, PrintTarget target,
                        std::function<void(const QString& fault)> done) {
    // The running print's stored state is left untouched.
    if (busy_) {
        done(Folioweaver::tr("another print is still running"));
        return;
    }
    if (!page || (!target.pdfFile && !target.printer)) {
        done(Folioweaver::tr("there is nothing to print"));
        return;
    }
    busy_ = true;
    texts_ = texts;
    paper_ = paper;
    target_ = std::move(target);
    done_ = std::move(done);
    // The engine lays the pages out on its own threads; the window goes on meanwhile.
    page->printToPdf(
        [self = QPointer<PagePrinter>(this)](const QByteArray& laidOut) {
            // If this object is destroyed before the engine answers, the result is dropped and
            // done is not called.
            if (self) self->Deliver(laidOut);
        },
        ContentLayout(paper, texts), ranges);
}

void PagePrinter::Deliver(const QByteArray& laidOut) {
    // An empty result means the engine failed to lay the page out.
    if (laidOut.isEmpty()) {
        Finish(Folioweaver::tr("the page could not be laid out for printing"));
        return;
    }
    QByteArray pages;
    try {
        pages = DecoratePdf(laidOut, texts_, paper_);
        if (target_.pdfFile) {
            target_.pdfFile->Write(std::span(reinterpret_cast<const uint8_t*>(pages.constData()),
                                             size_t(pages.size())));
            // Committed only after the whole PDF is written; if either step throws, Finish drops
            // the output uncommitted.
            target_.pdfFile->Commit();
            Finish({});
            return;
        }
    } catch (const std::exception& error) {
        Finish(ErrorText(error));
        return;
    }
    // For a printer the pages move to a thread; Finish runs from the callback when painting ends.
    worker_ = PrintPdfOnPrinter(std::move(pages), target_.printer, this,
                                [this](std::exception_ptr fault) { Finish(ErrorText(fault)); });
}

void PagePrinter::Finish(const QString& fault) {
    // Cleared before done runs, so done may start the next print.
    busy_ = false;
    target_ = {}; // an uncommitted PDF output is removed here
    worker_ = nullptr;
    // done_ is emptied before the call, so it runs once even if done starts another print.
    if (auto done = std::exchange(done_, nullptr)) done(fault);
}

} // namespace fw::shell
