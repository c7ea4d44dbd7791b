#include "shell/platform/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace fw::shell {

namespace {
Prompts gDialogs;
Prompts* gCurrent = nullptr;
} // namespace

void Prompts::Message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void Prompts::Error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

bool Prompts::Confirm(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QApplication::applicationName(), text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool Prompts::AskText(QWidget* parent, const QString& text, QString& value) {
    bool ok = false;
    QString answer = QInputDialog::getText(parent, QApplication::applicationName(), text,
                                           QLineEdit::Normal, value, &ok);
    if (ok) value = answer;
    return ok;
}

bool Prompts::WarnYesNo(QWidget* parent, const QString& text) {
    return QMessageBox::warning(parent, QApplication::applicationName(), text,
                                QMessageBox::Yes | QMessageBox::No,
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

Prompts& CurrentPrompts() {
    return gCurrent ? *gCurrent : gDialogs;
}

void SetPrompts(Prompts* prompts) {
    gCurrent = prompts;
}

} // namespace fw::shell
