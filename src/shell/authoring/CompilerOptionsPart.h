#pragma once
// The compiler options command ("编译选项(&I)...", mCompilerOptions) and the one options
// dialog of the window. The dialog shows the settings of a page as its options model holds
// them: loaded from the page's key (LoadDialog) each time it is shown, so edits of a
// cancelled showing are gone; OK stores them through the option filer that
// `folioweaver compile` reads, and gives the page its identifier when it has none. Cancel
// stores nothing. The help button shows the page's local help page behind the dialog.
//
// One model lives as long as the window: for a page without stored settings, the controls
// that ResetOptions does not name show the values of the page loaded before.

#include "authoring/OptionsModel.h"

#include <QObject>

#include <string>

class QWidget;

namespace fw::shell {

class Actions;
class PresentedBook;
class SettingsStore;
class CompilerOptionsDialog;

class CompilerOptionsPart : public QObject {
    Q_OBJECT
public:
    CompilerOptionsPart(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                        Actions& actions);

    // Shows the dialog with the page's settings; true when they were stored with OK.
    bool ShowFor(const std::string& page);
    // A new page was opened: the output, icon, size, folder, permission and interface
    // settings go back to their defaults (the others keep theirs until the page's own are
    // loaded).
    void ResetOptions() { model_.ResetOptions(); }

    // The dialog, made when it is first needed (an eBook's window never makes it).
    CompilerOptionsDialog& Dialog();

signals:
    // A local help page ("general.htm" ...) asked for by the dialog's help button.
    void HelpRequested(const QString& page);
    // The settings of a page were stored with OK.
    void Confirmed();

private:
    QWidget* window_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    Actions& actions_;
    authoring::OptionsModel model_;
    CompilerOptionsDialog* dialog_ = nullptr; // a child of the window
};

} // namespace fw::shell
