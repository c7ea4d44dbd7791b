#pragma once
// One print of the document a page shows, the way every print of the program goes (the
// reader's print command, the receipts of form actions, `folioweaver print`):
//
// 1. the page's header and footer are read from its META elements (ReadTexts);
// 2. the engine lays the document out as a PDF on the paper less the bands of the texts
//    (PrintLayout's ContentLayout), without blocking the window;
// 3. the texts are drawn into their bands on every page (PageDecoration);
// 4. the pages go to the target: a PDF file (written whole through OutputFile, or not at
//    all), or a printer (painted on a thread of its own, PrinterOutput).

#include "core/OutputFile.h"
#include "reader/PrintHeader.h"

#include <QObject>
#include <QPageLayout>
#include <QPageRanges>
#include <QPointer>

#include <functional>
#include <memory>

class QPrinter;
class QThread;
class QWebEnginePage;

namespace fw::shell {

// Where a print goes: a PDF file (its output made by the caller, so that a target that
// cannot be written is refused before anything is laid out), else a printer.
struct PrintTarget {
    std::unique_ptr<OutputFile> pdfFile;
    QPrinter* printer = nullptr; // must live until the print has ended
};

class PagePrinter : public QObject {
    Q_OBJECT
public:
    explicit PagePrinter(QObject* parent = nullptr);
    // Waits for a printer that is still being painted on.
    ~PagePrinter() override;

    // The header and footer of the document `page` shows: `done` gets them (both empty
    // when the page has none or cannot be asked), on this thread, unless `context` went.
    static void ReadTexts(QWebEnginePage* page, QObject* context,
                          std::function<void(const reader::PrintTexts&)> done);

    // Prints the document `page` shows on `paper` (only the pages of `ranges` when it names
    // any), with `texts` on every page, to `target`. `done` runs once, with an empty text
    // when the pages have reached their target and the fault otherwise; never when this
    // object goes first. One print at a time: a second while one runs fails at once.
    void Print(QWebEnginePage* page, const reader::PrintTexts& texts, const QPageLayout& paper,
               const QPageRanges& ranges, PrintTarget target,
               std::function<void(const QString& fault)> done);
    bool Busy() const { return busy_; }

private:
    void Deliver(const QByteArray& laidOut);
    void Finish(const QString& fault);

    bool busy_ = false;
    reader::PrintTexts texts_;
    QPageLayout paper_;
    PrintTarget target_;
    std::function<void(const QString&)> done_;
    QPointer<QThread> worker_;
};

} // namespace fw::shell
