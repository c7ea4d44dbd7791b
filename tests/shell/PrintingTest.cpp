// Printing in the window: the print command through the print dialog's PDF output, the
// hidden page that form actions print receipts on, page setup, and AllowPrint.
#include "PageTestSupport.h"

#include "common/PdfText.h"
#include "core/Registry.h"
#include "reader/PageSetup.h"
#include "shell/language/ErrorText.h"
#include "shell/model/Error.h"
#include "shell/model/PresentedBook.h"
#include "shell/platform/FileChoosers.h"
#include "shell/printing/PrintCommands.h"
#include "shell/printing/PrinterOutput.h"
#include "shell/printing/ReceiptPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

using feedback::PageOutcome;

// A page of several printed pages with its own header and footer.
std::string PrintablePage(const char* title) {
    std::string page =
        std::string("<html><head><meta charset=utf-8><title>") + title +
        "</title><meta name='FolioweaverPrintHeader' content='Head of &lt;page&gt;'>"
        "<meta name='folioweaverprintfooter' content='Foot 页脚 %d'></head><body>"
        "<a id=print href='#FWPRINT'>print</a> <a id=setup href='#FWPAGESETUP'>setup</a>";
    for (int i = 0; i < 120; ++i)
        page += "<p>Line " + std::to_string(i) + "</p>";
    return page + "</body></html>";
}

// Every page of the PDF shows both texts.
void ExpectTextsOnEveryPage(const std::string& pdf) {
    const int pages = fw::test::PdfPageCount(pdf);
    EXPECT_GE(pages, 2) << pdf;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = fw::test::PdfPageText(pdf, page);
        EXPECT_NE(text.find("Head of <page>"), std::string::npos) << page << "\n" << text;
        EXPECT_NE(text.find("Foot 页脚 %d"), std::string::npos) << page << "\n" << text;
    }
}

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }

    // Runs the print command and waits for its end.
    static PageOutcome PrintFromMenu(MainWindow& form) {
        std::optional<PageOutcome> outcome;
        auto ended = QObject::connect(&form.Printing(), &PrintCommands::PrintEnded,
                                      [&](PageOutcome o) { outcome = o; });
        Item(form, "mPrint")->trigger();
        WaitFor([&] { return outcome.has_value(); }, 60000);
        QObject::disconnect(ended);
        return outcome.value_or(PageOutcome::Failed);
    }

    std::string Pdf(const char* name) const { return TestFolder() + "/" + name; }
};

// The print dialog's PDF output gets the page's header and footer on every page; the page
// setup's own header and footer are back afterwards, a missing one missing again.
TEST_F(PrintingTest, PrintToPdfThroughTheDialogPutsTheTextsOnEveryPage) {
    {
        Registry registry;
        registry.WriteString(reader::kPageSetupKey, "header", "reader's header");
    }
    auto form = OpenPages({{"/src/site/index.htm", PrintablePage("Receipt")}}, "Receipt");
    const std::string pdf = Pdf("dialog.pdf");
    TestPrompts().printAnswers = {QString::fromStdString(pdf)};
    EXPECT_EQ(PrintFromMenu(*form), PageOutcome::Done);
    EXPECT_EQ(TestPrompts().printDialogs, 1);
    ExpectTextsOnEveryPage(pdf);
    Registry registry;
    EXPECT_EQ(registry.ReadString(reader::kPageSetupKey, "header"), "reader's header");
    EXPECT_FALSE(registry.ValueExists(reader::kPageSetupKey, "footer"));

    // Cancelled: nothing printed, the page setup as it was.
    EXPECT_EQ(PrintFromMenu(*form), PageOutcome::Cancelled);
    EXPECT_EQ(registry.ReadString(reader::kPageSetupKey, "header"), "reader's header");
}

// The dialog suggests the page's title made safe for a file name, followed by ".pdf"; with
// no printer to choose, in the folder the file choosers start in.
TEST_F(PrintingTest, TheDialogSuggestsTheTitleAsAFileName) {
    auto form = OpenPages({{"/src/site/index.htm", PrintablePage("Prompts - Docs (8.1) a/b")}},
                          "Prompts - Docs (8.1) a/b");
    EXPECT_EQ(PrintFromMenu(*form), PageOutcome::Cancelled);
    ASSERT_EQ(TestPrompts().printSuggestions.size(), 1);
    const QString name = QStringLiteral("Prompts - Docs (8.1) a_b.pdf");
    const QString suggested = TestPrompts().printSuggestions[0];
    EXPECT_TRUE(suggested.startsWith(name + " | ")) << suggested.toStdString();
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(suggested, name + " | " + QDir(ChooserFolder()).filePath(name));
    }
}

// The hidden page of form actions loads a page by its path and prints it like the print
// command: to a PDF file, through the dialog, or not at all when the page is missing.
TEST_F(PrintingTest, TheHiddenPagePrintsReceipts) {
    auto form = OpenPages({{"/src/site/index.htm", "<title>Home</title>"},
                           {"/src/site/forms/receipt.htm", PrintablePage("Thanks")}},
                          "Home");
    ReceiptPage& receipts = form->Receipts();
    const std::string pdf = Pdf("receipt.pdf");
    EXPECT_EQ(receipts.PrintAndWait("/src/site/forms/receipt.htm", QString::fromStdString(pdf)),
              PageOutcome::Done)
        << receipts.LastFault().toStdString();
    ExpectTextsOnEveryPage(pdf);
    EXPECT_EQ(receipts.PrintAndWait("/src/site/forms/receipt.htm"), PageOutcome::Cancelled);
    EXPECT_EQ(receipts.PrintAndWait("/src/site/forms/none.htm", QString::fromStdString(pdf)),
              PageOutcome::Failed);
    // Never over the eBook itself.
    const QString ebook = QString::fromStdString(form->Book().EBookPath());
    const qint64 size = QFileInfo(ebook).size();
    EXPECT_EQ(receipts.PrintAndWait("/src/site/forms/receipt.htm", ebook), PageOutcome::Failed);
    EXPECT_EQ(QFileInfo(ebook).size(), size);
    // The window's own page stayed where it was.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Home"));
}

// The reader's print goes on when the window is closed while the print dialog is up (the
// print holds the page it prints): the PDF is written, then the window closes.
TEST_F(PrintingTest, AWindowClosedWhileItPrintsClosesAfterThePrint) {
    auto form = OpenPages({{"/src/site/index.htm", PrintablePage("Closing")}}, "Closing");
    const std::string pdf = Pdf("closing.pdf");
    TestPrompts().printAnswers = {QString::fromStdString(pdf)};
    MainWindow* window = form.get();
    TestPrompts().whilePrintDialog = [window] { window->close(); };
    EXPECT_EQ(PrintFromMenu(*form), PageOutcome::Done);
    EXPECT_TRUE(WaitFor([&] { return !form->isVisible() && !Browser(*form); }));
    EXPECT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    ExpectTextsOnEveryPage(pdf);
}

// The page setup dialog's choices are kept in the Registry and are the paper of the next
// print.
TEST_F(PrintingTest, PageSetupIsKeptAndPrintedOn) {
    auto form = OpenPages({{"/src/site/index.htm", PrintablePage("Setup")}}, "Setup");
    TestPrompts().pageSetupAnswer = [](QPrinter& printer) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                          QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter));
    };
    Item(*form, "mPageSetup")->trigger();
    EXPECT_EQ(TestPrompts().pageSetupDialogs, 1);
    Registry registry;
    const reader::PageSetup saved = reader::LoadPageSetup(registry);
    EXPECT_EQ(saved.paper, "Letter");
    EXPECT_TRUE(saved.landscape);
    EXPECT_NEAR(saved.marginTopMm, 12, 0.01);
    EXPECT_NEAR(saved.marginLeftMm, 10, 0.01);

    const std::string pdf = Pdf("letter.pdf");
    TestPrompts().printAnswers = {QString::fromStdString(pdf)};
    EXPECT_EQ(PrintFromMenu(*form), PageOutcome::Done);
    EXPECT_EQ(fw::test::PdfInfo(pdf, "Page size").substr(0, 10), "792 x 612 ")
        << fw::test::PdfInfo(pdf, "Page size");
}

// A printer gets every page, painted on a thread of its own while the window goes on (a
// printer writing a PDF file stands in for a real one here).
TEST_F(PrintingTest, APrinterGetsEveryPage) {
    auto form = OpenPages({{"/src/site/index.htm", PrintablePage("Printer")}}, "Printer");
    const std::string laidOut = Pdf("laid-out.pdf");
    ASSERT_EQ(form->Receipts().PrintAndWait("/src/site/index.htm", QString::fromStdString(laidOut)),
              PageOutcome::Done);
    QFile source(QString::fromStdString(laidOut));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string painted = Pdf("painted.pdf");
    printer.setOutputFileName(QString::fromStdString(painted));
    std::optional<std::exception_ptr> fault;
    QObject context;
    PrintPdfOnPrinter(source.readAll(), &printer, &context,
                      [&](std::exception_ptr f) { fault = f; });
    ASSERT_TRUE(WaitFor([&] { return fault.has_value(); }, 60000));
    EXPECT_EQ(ErrorText(*fault).toStdString(), "");
    EXPECT_EQ(fw::test::PdfPageCount(painted), fw::test::PdfPageCount(laidOut));
    // Bytes that are no PDF are a fault, not a crash: a PrintError that says so.
    fault.reset();
    PrintPdfOnPrinter(QByteArray("not a pdf"), &printer, &context,
                      [&](std::exception_ptr f) { fault = f; });
    ASSERT_TRUE(WaitFor([&] { return fault.has_value(); }, 60000));
    EXPECT_FALSE(ErrorText(*fault).isEmpty());
    try {
        std::rethrow_exception(*fault);
    } catch (const PrintError& error) {
        EXPECT_EQ(std::string(error.what()), "the printed pages cannot be read");
    } catch (...) {
        ADD_FAILURE() << "not a PrintError: " << MessageOf(*fault);
    }
}

// An eBook that forbids printing prints through none of its ways: the menu item, the tool
// button, the special links, Ctrl+P in the page; page setup neither. One that allows it
// prints once for one Ctrl+P.
TEST_F(PrintingTest, AllowPrintHoldsEverywhere) {
    for (bool allowed : {false, true}) {
        TestPrompts().Clear();
        OptionsRecord options;
        options.AllowPrint = allowed;
        auto form = OpenPages({{"/src/site/index.htm", PrintablePage("Perm")}}, "Perm", options);
        BrowserView* browser = Browser(*form);
        EXPECT_EQ(Item(*form, "mPrint")->isVisible(), allowed);
        EXPECT_EQ(Item(*form, "mPageSetup")->isVisible(), allowed);
        EXPECT_EQ(Control(*form, "bPrint")->isVisible(), allowed);
        if (!allowed) {
            Item(*form, "mPrint")->trigger();
            Item(*form, "mPageSetup")->trigger();
            Control<QToolButton>(*form, "bPrint")->click();
            for (const char* link : {"print", "setup"})
                if (auto at = ElementPoint(browser, link)) ClickAt(browser, *at);
        }
        PressKey(browser, Qt::Key_P, Qt::ControlModifier, QStringLiteral("p"));
        WaitFor([] { return TestPrompts().printDialogs > 0; }, allowed ? 30000 : 1500);
        WaitFor([] { return false; }, 300); // a second dialog would have come by now
        EXPECT_EQ(TestPrompts().printDialogs, allowed ? 1 : 0) << allowed;
        EXPECT_EQ(TestPrompts().pageSetupDialogs, 0) << allowed;
        WaitFor([&] { return !form->Printing().Printing(); });
    }
}

} // namespace
} // namespace fw::shell::test
