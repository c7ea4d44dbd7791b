#include "shell/printing/ReceiptPage.h"

#include "content/ContentUrl.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserPage.h"
#include "shell/browser/ContentScheme.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/platform/EventWait.h"

#include <QEventLoop>
#include <QUrl>

#include <memory>

namespace fw::shell {

ReceiptPage::ReceiptPage(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                         BrowserHost& host)

    : host_(host), job_(window, book, settings) {}

BrowserPage* ReceiptPage::Page() {
    if (page_ || !host_.View()) return page_;
    auto* page = new BrowserPage(host_.Profile());
    // The receipt page stays with the eBook's own pages (and what pages make themselves).
    page->BeforeNavigate = StayWithBookPages;
    page->NewWindow = [](QWebEnginePage::WebWindowType) { return nullptr; };
    // No reader looks at this page: it answers its own dialogs, as dismissed.
    page->DismissDialogs();
    host_.KeepHidden(page);
    page_ = page;
    return page_;
}

void ReceiptPage::Print(const std::string& path, const QString& pdfFile, Done done) {
    BrowserPage* page = Page();
    if (!page || job_.Running()) {
        done(feedback::PageOutcome::Failed, page ? Folioweaver::tr("another print is still running")
                                                 : Folioweaver::tr("the window has closed"));
        return;
    }
    // `done` runs once: when the print ends, or when the page fails to load or goes.
    auto pending = std::make_shared<Done>(std::move(done));
    auto finish = [pending](feedback::PageOutcome outcome, const QString& fault) {
        if (Done run = std::exchange(*pending, nullptr)) run(outcome, fault);
    };
    auto loaded = std::make_shared<QMetaObject::Connection>();
    *loaded = connect(
        page, &QWebEnginePage::loadFinished, this, [this, loaded, finish, pdfFile, path](bool ok) {
            disconnect(*loaded);
            if (!ok || !page_) {
                finish(feedback::PageOutcome::Failed,
                       Folioweaver::tr("%1 could not be loaded").arg(QString::fromStdString(path)));
                return;
            }
            job_.Start(page_, pdfFile, finish);
        });
    connect(page, &QObject::destroyed, this, [finish] {
        finish(feedback::PageOutcome::Failed, Folioweaver::tr("the window has closed"));
    });
    page->load(QUrl(QString::fromStdString(content::MakeContentUrl(path)), QUrl::TolerantMode));
}

feedback::PageOutcome ReceiptPage::PrintAndWait(const std::string& path, const QString& pdfFile) {
    const NestedWait waiting;
    std::optional<feedback::PageOutcome> outcome;
    QEventLoop loop;
    Print(path, pdfFile, [&](feedback::PageOutcome result, const QString& fault) {
        outcome = result;
        lastFault_ = fault;
        loop.quit();
    });
    if (!outcome) loop.exec();
    // The loop ends without an outcome only when the application's loops are told to end.
    if (!outcome) {
        lastFault_ = Folioweaver::tr("the window has closed");
        return feedback::PageOutcome::Failed;
    }
    return *outcome;
}

} // namespace fw::shell
