#pragma once
// The sending dialog of mailed form answers ("TfEmail", caption "正在传送..."): while the
// mail goes to the eBook's SMTP server on a worker thread, the status line ("StatusLine")
// shows the step, the log ("Memo1") each step and how it ended, a busy bar ("Animate1")
// moves, and the Abort button ("Button1", "中止") ends the attempt. The dialog closes when
// the server has taken the mail or the attempt has ended; an aborted mail counts as not
// sent.
//
// The worker reports through queued calls to the dialog, and the dialog never goes before
// its worker has ended. An exception of the sender (memory, say) crosses to the caller of
// Send once the worker has ended. The dialog is modal through Prompts::RunDialog.

#include "feedback/SmtpMail.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace fw::shell {

// What sends a mail (feedback::SendSmtp; tests put in their own).
using MailSender =
    std::function<feedback::SmtpResult(const feedback::SmtpMail&, const feedback::SmtpProgress&)>;

class SendingDialog : public QDialog {
    Q_OBJECT
public:
    explicit SendingDialog(QWidget* parent, MailSender send = feedback::SendSmtp);
    ~SendingDialog() override;

    // Shows the dialog while the mail is sent and returns the result; an aborted mail is
    // Aborted, whatever the server had done by then. Throws what the sender threw.
    feedback::SmtpResult Send(const feedback::SmtpMail& mail);

    // Abort: the attempt ends (within a second) and the dialog closes. Closing the
    // dialog in any other way does the same.
    void reject() override;

private:
    void ShowStatus(const QString& text);
    void AddLogLine(const QString& line);
    void Finished(const feedback::SmtpResult& result);

    QLabel* status_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QPushButton* abort_ = nullptr;
    std::atomic<bool> abortFlag_{false};
    MailSender send_;
    std::optional<feedback::SmtpResult> result_;
};

} // namespace fw::shell
