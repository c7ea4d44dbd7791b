#pragma once
// The reader's help commands of the Help menu (the authoring help is authoring/HelpCommands):
// - mUserHelp: the product's user help on the web, opened with the desktop's handler; a
//   build that names no product site does not offer it (withdrawn, whatever an eBook
//   allows);
// - mHelpContents: the eBook's help file (HelpFile): a page stored in the eBook is shown
//   in the window, a file beside the eBook is opened with the desktop's handler, and
//   outside an eBook a message says that the command works only there; a help file that
//   is neither is noted on the status line.
// The about command (mAbout) is the session's (startup/SessionCommands): with Ctrl held it
// inspects another eBook, otherwise it opens the AboutBox.

#include "reader/HelpCommands.h"

#include <QObject>

class QWidget;

namespace fw::shell {

class Actions;
class BrowserHost;
class PresentedBook;
class StatusBarPart;

class ReaderHelp : public QObject {
    Q_OBJECT
public:
    ReaderHelp(QWidget* window, const PresentedBook& book, BrowserHost& host, Actions& actions,
               StatusBarPart& statusBar, reader::WebHelp web = reader::BuiltWebHelp());

    void UserHelp();
    void Contents();

private:
    QWidget* window_;
    const PresentedBook& book_;
    BrowserHost& host_;
    Actions& actions_;
    StatusBarPart& statusBar_;
    reader::WebHelp web_;
};

} // namespace fw::shell
