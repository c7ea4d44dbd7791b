#pragma once
// The Mail and News commands and the mail button. The button "bMail" drops down its menu
// "MailPopupMenu" below itself, whose items "mpMail" and "mpNews" carry the captions of
// the commands "mMail" and "mNews" and trigger them. Mail opens a new message in the
// desktop's mail program ("mailto:"); News opens the desktop's news program ("news:"), and
// tells the reader "Newsreader not available or configured" when the desktop has none.

#include <QObject>

class QMenu;
class QWidget;

namespace fw::shell {

class Actions;
class CoolBar;

class MailCommands : public QObject {
    Q_OBJECT
public:
    MailCommands(QWidget* window, Actions& actions, CoolBar& coolBar);

private:
    void OpenMail();
    void OpenNews();
    void PopUp();

    QWidget* window_;
    CoolBar& coolBar_;
    QMenu* popup_ = nullptr;
};

} // namespace fw::shell
