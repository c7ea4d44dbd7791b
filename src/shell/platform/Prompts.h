#pragma once
// Every modal prompt of the windows (message boxes, the page's alert/confirm/prompt,
// file and folder choosers, the program's own modal dialogs) goes through one Prompts
// object, so that tests can answer them without a person at the screen. The default
// object shows the toolkit's dialogs; their texts (which may come from a page or name a
// file) are shown as plain text, never as markup. Each dialog up is a NestedWait
// (platform/EventWait): the window's browsers stay, and its close waits, until it ends.

#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

namespace fw::shell {

// A page's own dialog (alert, confirm, prompt), as the page asked for it.
struct PageDialogRequest {
    enum class Kind { Alert, Confirm, Prompt };
    Kind kind = Kind::Alert;
    QString text;  // the page's message (plain text)
    QString value; // Prompt: the value the page offers
    // When not empty, the dialog offers a check box with this text ("do not let this page
    // show more dialogs").
    QString endOffer;
};

// The reader's answer to a page's dialog.
struct PageDialogAnswer {
    bool accepted = false;   // OK (an alert's only button); false: Cancel, or closed
    QString value;           // Prompt: the text the reader gave
    bool endForPage = false; // the check box of `endOffer` was ticked
};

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
    // A page's own dialog, for the page of the view `parent`. Its window waits for the answer
    // but can still be closed: its controls and commands are off meanwhile, the dialog is a
    // window of its own above it, and EndPageDialogs ends it.
    virtual PageDialogAnswer PageDialog(QWidget* parent, const PageDialogRequest& request);
    // Ends the page dialogs shown for the window of `parent` (each as closed): the window
    // closes.
    virtual void EndPageDialogs(QWidget* parent);
    // A warning with the buttons Yes and No; true for Yes.
    virtual bool WarnYesNo(QWidget* parent, const QString& text);
    // An open-file dialog for an existing file; empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& folder);
    // An open-file dialog for one or more existing files; empty when cancelled.
    virtual QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& folder);
    // A save dialog for a new or replaced file (its folder must exist); `suffix` (without
    // the dot; may be empty) is added to a name typed without one. It starts in `folder`
    // (none: the toolkit's choice); replacing a file is confirmed unless
    // `confirmOverwrite` is false. Empty when cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& suffix, const QString& folder = {},
                                 bool confirmOverwrite = true);
    // A folder chooser starting in `folder`; empty when cancelled.
    virtual QString FolderName(QWidget* parent, const QString& title, const QString& folder);
    // Runs one of the program's modal dialogs until it closes; returns its result
    // (QDialog::Accepted or QDialog::Rejected).
    virtual int RunDialog(QDialog& dialog);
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
