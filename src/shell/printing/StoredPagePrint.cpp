#include "shell/printing/StoredPagePrint.h"

#include "content/ContentServer.h"
#include "content/ContentUrl.h"
#include "content/StoredFiles.h"
#include "shell/browser/BrowserPage.h"
#include "shell/browser/ContentScheme.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/WindowServer.h"
#include "shell/printing/PagePrinter.h"
#include "shell/printing/PrintLayout.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace fw::shell {

namespace {

// How long the page may take to load, and its pages to be laid out and written.
constexpr int kLoadMs = 60000;
constexpr int kPrintMs = 120000;

// Runs the event loop until `done` holds or the time has run out.
bool Wait(const std::function<bool()>& done, int ms) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(10);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!done()) loop.exec();
    return done();
}

} // namespace

std::string PrintStoredPage(const std::string& ebook, const std::string& page,
                            const reader::PageSetup& paper, std::unique_ptr<OutputFile> output) {
    PresentedBook book(RunningProgram{ebook, {}});
    if (!book.DecideMode(ebook)) return ebook + ": not an eBook";
    book.Present(ebook);
    // A page larger than the program shows is refused before any of it is read.
    if (const std::optional<size_t> index = book.Catalog().IndexOf(page)) {
        const CatalogEntry& entry = book.Catalog()[*index];
        const uint64_t size = content::StoredFileSize(*book.File(), entry.Def, entry.Name);
        if (size > content::kLargestShownFile)
            return page + ": the page is " + std::to_string(size) +
                   " bytes long, more than the program shows (" +
                   std::to_string(content::kLargestShownFile) + " bytes); it is not printed";
    }
    WindowServer server(book);
    server.ServeBook();
    // Root-relative links resolve against the home page's folder, as in the viewer.
    book.SetCurrentDocument(book.Tail().SourceRoot + "/" + book.Tail().HomePage);

    ContentProfile profile(server.Server());

    std::string fault;
    {
        BrowserPage view(profile);
        // No one looks at the page: its dialogs are answered as dismissed, never shown.
        view.DismissDialogs();
        // The page stays with the eBook's pages; nothing is handed to the desktop.
        view.BeforeNavigate = StayWithBookPages;
        std::optional<bool> loaded;
        QObject::connect(&view, &QWebEnginePage::loadFinished, &view, [&](bool ok) {
            if (!loaded) loaded = ok;
        });
        view.load(QUrl(QString::fromStdString(content::MakeContentUrl(page)), QUrl::TolerantMode));
        if (!Wait([&] { return loaded.has_value(); }, kLoadMs))
            return page + ": the page did not finish loading";
        if (!*loaded) return page + ": the page could not be shown";

        std::optional<reader::PrintTexts> texts;
        PagePrinter::ReadTexts(&view, &view, [&](const reader::PrintTexts& t) { texts = t; });
        if (!Wait([&] { return texts.has_value(); }, kLoadMs))
            return page + ": the page did not answer";

        PagePrinter printer;
        std::optional<QString> result;
        PrintTarget target;
        target.pdfFile = std::move(output);
        printer.Print(&view, *texts, PaperLayout(paper), {}, std::move(target),
                      [&](const QString& f) { result = f; });
        if (!Wait([&] { return result.has_value(); }, kPrintMs))
            return page + ": printing did not end";
        fault = result->toStdString();
    }
    return fault;
}

} // namespace fw::shell
