#include "shell/platform/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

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

QString Prompts::OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                              const QString& folder) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::ReadOnly);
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
