#pragma once
// The button row of the options dialogs: the dialog's own buttons at the left, then OK and
// Cancel at the right, then buttons that follow them (Help). OK ("OKBtn", "确定") is the
// default button and accepts the dialog; Cancel ("CancelBtn", "取消") rejects it. Every
// button of the row is auto-default, as in Qt's own dialogs: Enter presses the button that
// has the focus, and OK while another control has it. The dialog connects its further
// buttons itself, finding them by name.

#include <QString>

#include <initializer_list>

class QDialog;
class QHBoxLayout;

namespace fw::shell {

struct DialogButton {
    const char* name; // the button's objectName
    QString caption;  // in the interface's language
};

// Makes the buttons (children of `dialog`) and returns their row, for the dialog's layout.
QHBoxLayout* DialogButtonRow(QDialog& dialog, std::initializer_list<DialogButton> leading,
                             std::initializer_list<DialogButton> trailing = {});

} // namespace fw::shell
