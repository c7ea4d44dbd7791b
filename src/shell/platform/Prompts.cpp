/*
 * Shows the program's modal prompts with the toolkit's dialogs, the default answers behind
 * CurrentPrompts. Every method that shows a dialog holds a NestedWait for as long as it is up, and
 * message boxes, labels and text inputs take their texts as plain text. A page's dialog works
 * differently: it is a separate, non-modal window run in its own event loop while its page's
 * window is disabled. It is listed in gPageDialogs so that EndPageDialogs can reject the ones
 * belonging to a closing window. SetPrompts swaps in another Prompts object, which CurrentPrompts
 * then returns instead of the default.
 */
#include "shell/platform/Prompts.h"

#include "shell/platform/EventWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace fw::shell {

namespace {
// The default object, returned by CurrentPrompts whenever no other one is installed.
Prompts gDialogs;
// The installed object, not owned; null means gDialogs is used.
Prompts* gCurrent = nullptr;

// A message box whose text is shown as it is: texts come from pages and file names too,
// and markup in them is never rendered.
QMessageBox::StandardButton ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    // Held until exec returns, so the wait spans the whole time the box is up.
    const NestedWait waiting;
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

// The page dialogs up, each with the window it belongs to.
struct ShownPageDialog {
    // Guarded pointers: each becomes null when its dialog or window is destroyed, so an entry
    // never points at a freed widget.
    QPointer<QDialog> dialog;
    QPointer<QWidget> window;
};
// PageDialog adds an entry before its loop runs and removes it after the loop ends; page dialogs
// opened while another waits stack up here.
std::vector<ShownPageDialog> gPageDialogs;
} // namespace

void Prompts::Message(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Prompts::Error(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool Prompts::Confirm(QWidget* parent, const QString& text) {
    // True only for OK; any other result of the box counts as a refusal.
    return ShowBox(parent, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
}

bool Prompts::AskText(QWidget* parent, const QString& text, QString& value) {
    const NestedWait waiting;
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QApplication::applicationName());
    // The label shows rich text only: the text goes in escaped.
    dialog.setLabelText(Qt::convertFromPlainText(text));
    dialog.setTextValue(value);
    // On cancel `value` keeps what the caller passed in.
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue();
    return true;
}

PageDialogAnswer Prompts::PageDialog(QWidget* parent, const PageDialogRequest& request) {
    const NestedWait waiting;
    using Kind = PageDialogRequest::Kind;
    // The top-level window of the view; with no parent there is none, and the dialog is neither
    // placed over nor tied to a window.
    QWidget* window = parent ? parent->window() : nullptr;
    // A window of its own, not a child of the page's window (whose controls are off
    // meanwhile), and not modal: the page's window keeps taking the reader's close.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("PageDialog"));
    dialog.setWindowTitle(QApplication::applicationName());
    auto* column = new QVBoxLayout(&dialog);
    auto* text = new QLabel(request.text, &dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);
    // Stays null unless the page asked for a Prompt; the answer carries a value only when this
    // field exists.
    QLineEdit* value = nullptr;
    if (request.kind == Kind::Prompt) {
        value = new QLineEdit(request.value, &dialog);
        column->addWidget(value);
    }
    QCheckBox* end = nullptr;
    if (!request.endOffer.isEmpty()) {
        end = new QCheckBox(request.endOffer, &dialog);
        end->setObjectName(QStringLiteral("PageDialogEnd"));
        column->addWidget(end);
    }
    // An alert has only OK, so its answer is accepted unless the dialog is closed or ended.
    auto* buttons = new QDialogButtonBox(request.kind == Kind::Alert
                                             ? QDialogButtonBox::Ok
                                             : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                         &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);

    // The window's controls and commands wait for the answer (disabled, it still closes).
    QPointer<QWidget> disabled(window && window->isEnabled() ? window : nullptr);
    if (window) {
        // Creates the native window now, so windowHandle exists for setTransientParent before the
        // dialog is shown.
        dialog.winId();
        if (dialog.windowHandle() && window->windowHandle())
            dialog.windowHandle()->setTransientParent(window->windowHandle());
        dialog.adjustSize();
        // Centres the dialog over the window: with the window's frame centred at (500, 400) and a
        // 300 by 100 dialog, whose rect centre is about (150, 50), it moves to about (350, 350).
        dialog.move(window->frameGeometry().center() - dialog.rect().center());
    }
    if (disabled) disabled->setEnabled(false);
    gPageDialogs.push_back({&dialog, window});
    // A local loop instead of exec, since the dialog is not modal; finished, whether from OK,
    // Cancel, closing the dialog or EndPageDialogs's reject, ends the wait.
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.activateWindow();
    loop.exec();
    // Removes this dialog's entry, and with it any entry whose dialog has already been destroyed.
    gPageDialogs.erase(std::remove_if(gPageDialogs.begin(), gPageDialogs.end(),
                                      [&dialog](const ShownPageDialog& shown) {
                                          return !shown.dialog || shown.dialog == &dialog;
                                      }),
                       gPageDialogs.end());
    if (disabled) disabled->setEnabled(true);

    PageDialogAnswer answer;
    // Read after the loop ends; a dialog that was closed or ended by EndPageDialogs was rejected,
    // so it counts as not accepted.
    answer.accepted = dialog.result() == QDialog::Accepted;
    if (value) answer.value = value->text();
    // False when no check box was offered.
    answer.endForPage = end && end->isChecked();
    return answer;
}

void Prompts::EndPageDialogs(QWidget* parent) {
    QWidget* window = parent ? parent->window() : nullptr;
    // Copied first: an ended dialog leaves the list when its caller's wait ends.
    const std::vector<ShownPageDialog> shown = gPageDialogs;
    for (const ShownPageDialog& page : shown)
        if (page.dialog && page.window == window) page.dialog->reject();
}

bool Prompts::WarnYesNo(QWidget* parent, const QString& text) {
    // No is the default button, so a warning answered with Enter is declined.
    return ShowBox(parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

QString Prompts::OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                              const QString& folder) {
    const NestedWait waiting;
    // ReadOnly keeps the chooser from changing the file system while it is open.
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::ReadOnly);
}

QStringList Prompts::OpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& folder) {
    const NestedWait waiting;
    return QFileDialog::getOpenFileNames(parent, title, folder, filter, nullptr,
                                         QFileDialog::ReadOnly);
}

QString Prompts::SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                              const QString& suffix, const QString& folder, bool confirmOverwrite) {
    const NestedWait waiting;
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without a suffix gets `suffix` added; for example, "notes" with "pdf" becomes
    // notes.pdf. An empty suffix adds nothing.
    dialog.setDefaultSuffix(suffix);
    // The toolkit's option is the opposite of the parameter, hence the negation.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    // Cancelling, or accepting with nothing selected, both give an empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QString Prompts::FolderName(QWidget* parent, const QString& title, const QString& folder) {
    const NestedWait waiting;
    // ShowDirsOnly lists folders but not files.
    return QFileDialog::getExistingDirectory(parent, title, folder, QFileDialog::ShowDirsOnly);
}

int Prompts::RunDialog(QDialog& dialog) {
    const NestedWait waiting;
    // Returns exec's result code unchanged.
    return dialog.exec();
}

bool Prompts::PrintDialog(QWidget* parent, QPrinter& printer) {
    const NestedWait waiting;
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool Prompts::PageSetupDialog(QWidget* parent, QPrinter& printer) {
    const NestedWait waiting;
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

Prompts& CurrentPrompts() {
    // Falls back to the default dialogs, so the reference is never null.
    return gCurrent ? *gCurrent : gDialogs;
}

void SetPrompts(Prompts* prompts) {
    // Stored as given, so the object must outlive its installation; nullptr goes back to the
    // default.
    gCurrent = prompts;
}

} // namespace fw::shell
