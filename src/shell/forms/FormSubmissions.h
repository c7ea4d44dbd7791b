#pragma once
// The form submissions of the main browser's pages. A form whose action is a form action
// of the eBook ("PRINTC?receipt.htm+thanks.htm") comes over the page bridge with its
// urlencoded fields, from the main page or a frame, whatever its method; it runs the form
// action (feedback::FormActions, on the session's content server) once the bridge's call
// has returned, and the next page is shown, once the browser is idle, in the frame the
// action names, else in the form's frame (its target, or the frame it is in).
//
// Only the reader's own submissions (a click or key of the reader before them) run the
// actions that take the answers out of the window: PRINT, FILE, SMTP, MAPI and SMAPI. A
// submission a page's script makes runs STACK, STACKF and GENERATE only, which keep the
// answers or show an eBook page in the window. The next page (and a GENERATE page) is the
// page's choice, whoever submitted the form: it is shown only when it is a plain page of
// the window (PlainPageTarget, decided on the decoded path), and its navigation is the
// page's, which never starts a program or leaves the window. A form the engine submits
// without the page bridge (a script's form.submit(), whose posted fields the engine keeps
// to itself) runs nothing: that navigation is refused.
//
// One submission runs at a time; one that arrives meanwhile is dropped.

#include "feedback/FormActions.h"
#include "shell/forms/WindowFeedbackShell.h"

#include <QObject>
#include <QString>

#include <string>

class QWidget;

namespace fw::shell {

class BrowserHost;
class BrowserView;
class PresentedBook;
class SettingsStore;
class ReceiptPage;

class FormSubmissions : public QObject {
    Q_OBJECT
public:
    FormSubmissions(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                    content::ContentServer& server, BrowserHost& host,

                    ReceiptPage& receipts);
    ~FormSubmissions() override;

    const feedback::SubmissionStack& Stack() const { return actions_.Stack(); }

    // Runs one submission: the action URL as the engine gives it, the urlencoded fields,
    // the form's frame, and whether the reader made it.
    void Run(const QString& action, const QString& fields, const QString& frame, bool reader);

signals:
    // A submission has been run (or refused); tests wait for it.
    void SubmissionDone();

private:
    void Attach(BrowserView* view);
    void ShowNextPage(const feedback::PageTarget& target);

    const PresentedBook& book_;
    BrowserHost& host_;
    WindowFeedbackShell shell_;
    feedback::FormActions actions_;
    bool running_ = false;
};

} // namespace fw::shell
