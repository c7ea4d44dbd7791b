#pragma once
// Every modal prompt of the windows (message boxes, the page's alert/confirm/prompt,
// file choosers) goes through one Prompts object, so that tests can answer them without
// a person at the screen. The default object shows the toolkit's dialogs.

#include <QString>

class QPrinter;
class QWidget;

namespace fw::shell {

class Prompts {
public:
    virtual ~Prompts() = default;
    // A message box with an OK button.
    virtual void Message(QWidget* parent, const QString& text);
    // An error box (an exception that reached the window's event handling).
    virtual void Error(QWidget* parent, const QString& text);
    // An OK/Cancel question; true for OK.
    virtual bool Confirm(QWidget* parent, const QString& text);
    // A line of text asked for; false when cancelled.
    virtual bool AskText(QWidget* parent, const QString& text, QString& value);
    // An open-file dialog for an existing file; empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& folder);
    // The print dialog: the reader's choices (printer or PDF file, pages, paper) go into
    // `printer`; false when cancelled.
    virtual bool PrintDialog(QWidget* parent, QPrinter& printer);
    // The page setup dialog (paper, orientation, margins) for `printer`; false when
    // cancelled.
    virtual bool PageSetupDialog(QWidget* parent, QPrinter& printer);
};

// The prompts of the process; never null.
Prompts& CurrentPrompts();
// Installs prompts (not owned); nullptr restores the dialogs.
void SetPrompts(Prompts* prompts);

} // namespace fw::shell
