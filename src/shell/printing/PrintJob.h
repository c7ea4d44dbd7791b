#pragma once
// One print as the reader meets it, for the print command and for the receipts of form
// actions: the page's header and footer read from the page, the page setup's own header
// and footer replaced by them in the Registry for as long as the page prints and put back
// afterwards (reader::PrintHeaderSession), the reader's paper (the saved page setup), the
// print dialog (platform/Prompts) or a PDF file named by the caller, then the print itself
// (PagePrinter), which never blocks the window.

#include "feedback/FeedbackShell.h"
#include "reader/PageSetup.h"
#include "shell/platform/EventWait.h"
#include "shell/printing/PagePrinter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWebEnginePage;
class QWidget;

namespace fw::shell {

class PresentedBook;
class SettingsStore;

class PrintJob : public QObject {
    Q_OBJECT
public:
    PrintJob(QWidget* window, const PresentedBook& book, SettingsStore& settings);
    ~PrintJob() override;

    // Prints the document `page` shows: through the print dialog when `pdfFile` is empty,
    // else to that PDF file. `done` gets the outcome and, for Failed, the fault; once,
    // unless this object goes first. One print at a time: another while one runs fails.
    using Done = std::function<void(feedback::PageOutcome outcome, const QString& fault)>;
    void Start(QWebEnginePage* page, const QString& pdfFile, Done done);
    bool Running() const { return running_; }

    // The saved page setup (the default one when the settings cannot be read).
    reader::PageSetup SavedPageSetup() const;

private:
    void WithTexts(QWebEnginePage* page, const QString& pdfFile, const reader::PrintTexts& texts);
    void End(feedback::PageOutcome outcome, const QString& fault);
    std::vector<FileId> Inputs() const;

    QWidget* window_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    // The printer goes after the print that may still paint on it (PagePrinter waits).
    std::unique_ptr<QPrinter> device_;
    PagePrinter printer_;
    std::optional<reader::PrintHeaderSession> header_;
    bool running_ = false;
    // A print in progress holds the page it prints: the window's browsers stay, and the
    // window closes, only once it has ended.
    std::optional<NestedWait> printing_;
    Done done_;
};

} // namespace fw::shell
