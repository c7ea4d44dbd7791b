#include "shell/printing/PrintJob.h"

#include "reader/PrintFileName.h"
#include "shell/language/ErrorText.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/FileChoosers.h"
#include "shell/platform/Prompts.h"
#include "shell/printing/PrintLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEnginePage>

namespace fw::shell {

PrintJob::PrintJob(QWidget* window, const PresentedBook& book, SettingsStore& settings)
    : window_(window), book_(book), settings_(settings) {}

PrintJob::~PrintJob() {
    // A print that is still running when the window goes puts the page setup back now.
    if (header_) settings_.Use(false, [this](Registry&) { header_->Restore(); });
}

reader::PageSetup PrintJob::SavedPageSetup() const {
    reader::PageSetup setup;
    settings_.Use(true, [&](Registry& registry) { setup = reader::LoadPageSetup(registry); });
    return setup;
}

std::vector<FileId> PrintJob::Inputs() const {
    std::vector<FileId> inputs;
    // A printed PDF never replaces the eBook, the program, or the page being previewed.
    for (const std::string& file :
         {book_.EBookPath(), book_.Program().file, book_.CurrentDocument()})
        if (auto id = file.empty() ? std::nullopt : IdentifyFile(file)) inputs.push_back(*id);
    return inputs;
}

void PrintJob::Start(QWebEnginePage* page, const QString& pdfFile, Done done) {
    if (running_ || !page) {
        done(feedback::PageOutcome::Failed, running_
                                                ? Folioweaver::tr("another print is still running")
                                                : Folioweaver::tr("there is no page to print"));
        return;
    }
    running_ = true;
    printing_.emplace();
    done_ = std::move(done);
    PagePrinter::ReadTexts(
        page, this,
        [this, page = QPointer<QWebEnginePage>(page), pdfFile](const reader::PrintTexts& texts) {
            if (!page) {
                End(feedback::PageOutcome::Failed,
                    Folioweaver::tr("the page went before it was printed"));
                return;
            }
            WithTexts(page, pdfFile, texts);
        });
}

void PrintJob::WithTexts(QWebEnginePage* page, const QString& pdfFile,
                         const reader::PrintTexts& texts) {
    settings_.Use(false, [&](Registry& registry) { header_.emplace(registry, texts); });
    device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device_->setPageLayout(PaperLayout(SavedPageSetup()));
    const QString title = page->title();
    device_->setDocName(title);
    QString pdf = pdfFile;
    if (pdf.isEmpty()) {
        // The dialog makes its PDF file's name of the document's name, taking what follows
        // the last dot for an extension: the page's title made safe, ".pdf" included, is what
        // it suggests. Without a printer a PDF file is the only choice: it is offered in the
        // folder the file choosers start in.
        const QString name = QString::fromStdString(reader::PdfFileName(
            title.toStdString(), QFileInfo(page->url().path()).fileName().toStdString()));
        device_->setDocName(name);
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            device_->setOutputFileName(QDir(ChooserFolder()).filePath(name));
        const bool chosen = CurrentPrompts().PrintDialog(window_, *device_);
        device_->setDocName(title); // the print job's name
        if (!chosen) {
            End(feedback::PageOutcome::Cancelled, {});
            return;
        }
        if (device_->outputFormat() == QPrinter::PdfFormat) {
            pdf = device_->outputFileName();
            if (pdf.isEmpty()) {
                End(feedback::PageOutcome::Failed, Folioweaver::tr("no PDF file was named"));
                return;
            }
        }
    }
    PrintTarget target;
    if (!pdf.isEmpty()) {
        try {
            OutputOptions options;
            options.Inputs = Inputs();
            target.pdfFile = std::make_unique<OutputFile>(pdf.toStdString(), std::move(options));
        } catch (const std::exception& error) {
            End(feedback::PageOutcome::Failed, ErrorText(error));
            return;
        }
    } else {
        target.printer = device_.get();
    }
    printer_.Print(page, texts, device_->pageLayout(),
                   pdfFile.isEmpty() ? device_->pageRanges() : QPageRanges(), std::move(target),
                   [this](const QString& fault) {
                       End(fault.isEmpty() ? feedback::PageOutcome::Done
                                           : feedback::PageOutcome::Failed,
                           fault);
                   });
}

void PrintJob::End(feedback::PageOutcome outcome, const QString& fault) {
    if (header_) settings_.Use(false, [this](Registry&) { header_->Restore(); });
    header_.reset();
    running_ = false;
    printing_.reset();
    if (auto done = std::exchange(done_, nullptr)) done(outcome, fault);
}

} // namespace fw::shell
