#include "shell/platform/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTextDocument>

namespace fw::shell {

namespace {
Prompts gDialogs;
Prompts* gCurrent = nullptr;

// A message box whose text is shown as it is: texts come from pages and file names too,
// and markup in them is never rendered.
QMessageBox::StandardButton ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

void Prompts::Message(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Prompts::Error(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool Prompts::Confirm(QWidget* parent, const QString& text) {
    return ShowBox(parent, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
}

bool Prompts::AskText(QWidget* parent, const QString& text, QString& value) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QApplication::applicationName());
    // The label shows rich text only: the text goes in escaped.
    dialog.setLabelText(Qt::convertFromPlainText(text));
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue();
    return true;
}

bool Prompts::WarnYesNo(QWidget* parent, const QString& text) {
    return ShowBox(parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

QString Prompts::OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                              const QString& folder) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::ReadOnly);
}

QStringList Prompts::OpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& folder) {
    return QFileDialog::getOpenFileNames(parent, title, folder, filter, nullptr,
                                         QFileDialog::ReadOnly);
}

QString Prompts::SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                              const QString& suffix, const QString& folder, bool confirmOverwrite) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QString Prompts::FolderName(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder, QFileDialog::ShowDirsOnly);
}

int Prompts::RunDialog(QDialog& dialog) {
    return dialog.exec();
}

bool Prompts::PrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool Prompts::PageSetupDialog(QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

Prompts& CurrentPrompts() {
    return gCurrent ? *gCurrent : gDialogs;
}

void SetPrompts(Prompts* prompts) {
    gCurrent = prompts;
}

} // namespace fw::shell
