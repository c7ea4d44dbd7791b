#pragma once
// The hidden page that form actions print their receipts on: made on the window's profile
// (BrowserHost::Profile()), so it reads the same eBook through the session's content
// server, and kept by the host, which destroys it with the other browsers when the window
// closes. It loads a page by its path and prints it as the print command does (PrintJob):
// with the print dialog, or to a PDF file the caller names. Nothing it shows leaves it: a
// navigation to anything but the eBook's pages is refused. No reader looks at it: the
// page's dialogs (alert, confirm, prompt) are answered as dismissed without showing.

#include "feedback/FeedbackShell.h"
#include "shell/printing/PrintJob.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace fw::shell {

class BrowserHost;
class BrowserPage;
class PresentedBook;
class SettingsStore;

class ReceiptPage : public QObject {
    Q_OBJECT
public:
    ReceiptPage(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                BrowserHost& host);

    // Loads the page at `path` (a path, as NavigatePage takes it) and prints it: through the
    // print dialog when `pdfFile` is empty, else to that PDF file. `done` gets Done,
    // Cancelled or Failed once (and the fault for Failed), unless this object goes first.
    using Done = PrintJob::Done;
    void Print(const std::string& path, const QString& pdfFile, Done done);
    // The same, waiting with the event loop running until the print has ended.
    feedback::PageOutcome PrintAndWait(const std::string& path, const QString& pdfFile = {});
    // The fault of the last print that failed.
    const QString& LastFault() const { return lastFault_; }

private:
    BrowserPage* Page();

    BrowserHost& host_;
    PrintJob job_;
    QPointer<BrowserPage> page_;
    QString lastFault_;
};

} // namespace fw::shell
