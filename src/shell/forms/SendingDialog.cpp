/*
 * Sends one mail on a worker thread behind a modal progress dialog. The sender's status and log
 * reports and its final result come back as queued calls on the dialog's thread. Abort, or any
 * other close, sets a flag that the sender is handed. Send waits for the worker's final report
 * before joining the thread, and rethrows on the caller's thread whatever the sender threw.
 */
#include "shell/forms/SendingDialog.h"

#include "shell/language/ShellText.h"
#include "shell/platform/EventWait.h"
#include "shell/platform/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <thread>
#include <utility>

namespace fw::shell {

SendingDialog::SendingDialog(QWidget* parent, MailSender send)
    : QDialog(parent), send_(std::move(send)) {
    setObjectName(QStringLiteral("TfEmail"));
    setWindowTitle(Folioweaver::tr("正在传送..."));
    setModal(true);
    resize(420, 260);

    status_ = new QLabel(Folioweaver::tr("正在尝试传送数据"), this);
    status_->setObjectName(QStringLiteral("StatusLine"));
    status_->setTextFormat(Qt::PlainText);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("Memo1"));
    log_->setReadOnly(true);
    busy_ = new QProgressBar(this);
    busy_->setObjectName(QStringLiteral("Animate1"));
    busy_->setRange(0, 0); // moves without an end
    busy_->setTextVisible(false);
    abort_ = new QPushButton(Folioweaver::tr("中止"), this);
    abort_->setObjectName(QStringLiteral("Button1"));
    connect(abort_, &QPushButton::clicked, this, &SendingDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(status_);
    column->addWidget(busy_);
    column->addWidget(log_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(abort_);
    column->addLayout(buttons);
}

SendingDialog::~SendingDialog() = default;

feedback::SmtpResult SendingDialog::Send(const feedback::SmtpMail& mail) {
    // Both are reset so that one dialog can run Send more than once.
    abortFlag_ = false;
    result_.reset();
    bool workerEnded = false;
    std::exception_ptr failure;

    feedback::SmtpProgress progress;
    progress.status = [this](const std::string& text) {
        QMetaObject::invokeMethod(
            this, [this, text = QString::fromStdString(text)] { ShowStatus(text); },
            Qt::QueuedConnection);
    };
    progress.log = [this](const std::string& line) {
        QMetaObject::invokeMethod(
            this, [this, line = QString::fromStdString(line)] { AddLogLine(line); },
            Qt::QueuedConnection);
    };
    // The sender receives the address of the dialog's flag, which Abort and closing set.
    progress.abort = &abortFlag_;

    // workerEnded and failure are captured by reference, but only the queued final call writes
    // them, on this thread. Send does not return before that call has run.
    std::thread worker([this, mail, progress, &workerEnded, &failure] {
        feedback::SmtpResult result;
        std::exception_ptr thrown;
        try {
            result = send_(mail, progress);
        } catch (...) {
            thrown = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this,
            [this, result, thrown, &workerEnded, &failure] {
                workerEnded = true;
                failure = thrown;
                Finished(result);
            },
            Qt::QueuedConnection);
    });
    // The modal loop ends either through Finished calling done() or through reject().
    CurrentPrompts().RunDialog(*this);
    // The dialog closed before the worker ended (Abort, or closed otherwise): the
    // attempt ends, and the worker's last report arrives before the dialog may go.
    if (!workerEnded) abortFlag_ = true;
    // workerEnded is set only by the queued final call, so this wait lets that call, and the
    // reports queued before it, run while the dialog still exists.
    WaitUntil([&workerEnded] { return workerEnded; });
    // By now the worker has posted its last call, so the join only waits for the thread's return.
    worker.join();
    // A finite range stops the endless animation.
    busy_->setRange(0, 1);
    if (failure) std::rethrow_exception(failure);

    feedback::SmtpResult result = result_.value_or(feedback::SmtpResult{});
    // For example, after Abort a result that is not Sent becomes Aborted, with a message naming
    // the recipient; a mail that was already sent stays Sent.
    if (abortFlag_ && result.outcome != feedback::SendOutcome::Sent) {
        result.outcome = feedback::SendOutcome::Aborted;
        result.error = Folioweaver::tr("中止: 邮件没有发送到 %1")
                           .arg(QString::fromStdString(mail.recipient))
                           .toStdString();
    }
    return result;
}

// The flag is set before the dialog closes, so Send sees an abort even when the dialog is closed
// by something other than the button.
void SendingDialog::reject() {
    abortFlag_ = true;
    QDialog::reject();
}

void SendingDialog::ShowStatus(const QString& text) {
    status_->setText(text);
}

void SendingDialog::AddLogLine(const QString& line) {
    log_->appendPlainText(line);
}

void SendingDialog::Finished(const feedback::SmtpResult& result) {
    result_ = result;
    // After a failed send the status line is cleared.
    if (!result.Sent()) status_->clear();
    // Once the dialog has closed, for example after Abort, only the result is stored.
    if (isVisible()) done(result.Sent() ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace fw::shell
