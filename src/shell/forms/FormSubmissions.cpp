#include "shell/forms/FormSubmissions.h"

#include "feedback/FormAction.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browsing/NamedPage.h"
#include "shell/model/NavigationRules.h"
#include "shell/model/PresentedBook.h"

#include <QPointer>
#include <QTimer>

namespace fw::shell {

namespace {

// What a page's script may submit by itself: nothing leaves the window.
bool ScriptMayRun(feedback::ActionKind kind) {
    switch (kind) {
    case feedback::ActionKind::Stack:
    case feedback::ActionKind::StackMessage:
    case feedback::ActionKind::Generate:
        return true;
    case feedback::ActionKind::Print:
    case feedback::ActionKind::File:
    case feedback::ActionKind::Mapi:
    case feedback::ActionKind::Smapi:
    case feedback::ActionKind::Smtp:
        break;
    }
    return false;
}

} // namespace

FormSubmissions::FormSubmissions(QWidget* window, const PresentedBook& book,
                                 SettingsStore& settings, content::ContentServer& server,
                                 BrowserHost& host, ReceiptPage& receipts)
    : book_(book), host_(host), shell_(window, book, settings, host, receipts),
      actions_(shell_, server) {

    connect(&host_, &BrowserHost::ViewCreated, this, &FormSubmissions::Attach);
    if (host_.View()) Attach(host_.View());
}

FormSubmissions::~FormSubmissions() = default;

void FormSubmissions::Attach(BrowserView* view) {
    BrowserPage* page = view->Page();
    // The engine's own submission of such a form carries fields that only the engine
    // sees: it is refused (the reader's come over the page bridge instead). The window
    // makes this part after the navigation controller, whose decision this one wraps.
    page->BeforeNavigate = [inner = page->BeforeNavigate](const QUrl& url,
                                                          const NavigationSource& source) {
        if (source.type == EngineNavigation::FormSubmitted &&
            EBookFormActionUrl(url.toString().toStdString()))
            return NavigationAnswer::Refuse;
        return inner ? inner(url, source) : NavigationAnswer::Accept;
    };
    QPointer<BrowserView> guarded(view);
    connect(view, &BrowserView::FormSubmitted, this,
            [this, guarded](const QString& action, const QString& fields, const QString& frame) {
                if (!guarded) return;
                const bool reader = guarded->Page()->TakeReaderInput();
                // The answers stay UTF-8, the system's code page: feedback files and mails
                // hold them so, and a template page in another character set gets them in
                // its own when it is filled in.
                // Not inside the bridge's call: the action may wait for pages and dialogs.
                QTimer::singleShot(0, this, [this, action, fields, frame, reader] {
                    Run(action, fields, frame, reader);
                });
            });
}

void FormSubmissions::Run(const QString& action, const QString& fields, const QString& frame,
                          bool reader) {
    const std::optional<std::string> url = EBookFormActionUrl(action.toStdString());
    const std::optional<feedback::FormAction> parsed =
        url ? feedback::ParseFormAction(*url) : std::nullopt;
    if (running_ || !parsed || (!reader && !ScriptMayRun(parsed->kind))) {
        emit SubmissionDone();
        return;
    }
    std::optional<feedback::PageTarget> next;
    {
        // Until the action has ended, however it ends.
        struct Running {
            bool& running;
            explicit Running(bool& r) : running(r) { running = true; }
            ~Running() { running = false; }
        } running(running_);
        next = actions_.Run(*url, fields.toStdString());
    }
    if (next) {
        if (next->frame.empty()) next->frame = frame.toStdString();
        ShowNextPage(*next);
    }
    emit SubmissionDone();
}

void FormSubmissions::ShowNextPage(const feedback::PageTarget& target) {
    // The page named it, whoever submitted the form: only a page of the window is shown.
    BrowserView* view = host_.View();
    if (!view) return;
    view->WaitUntilIdle();
    if (ShowNamedPage(*view, book_, target.path, target.frame)) view->WaitUntilIdle();
}

} // namespace fw::shell
