#pragma once
// The commands about the window's session: open a page to preview (authoring), open
// another eBook in the window (both modes), close the window (with Ctrl held in an eBook,
// everything the Registry keeps for the eBook is forgotten first: favorites, interface
// state), and the about command (the about box; with Ctrl held, the inspection of another
// eBook).

#include <QObject>

class QWidget;

namespace fw::shell {

class Actions;
class BrowserHost;
class EBookSession;
class StartupSequence;

class SessionCommands : public QObject {
    Q_OBJECT
public:
    SessionCommands(QWidget* window, EBookSession& session, BrowserHost& host,
                    StartupSequence& startup, Actions& actions);

    void OpenPage();
    void Close();
    void About();

private:
    QWidget* window_;
    EBookSession& session_;
    BrowserHost& host_;
    StartupSequence& startup_;
};

} // namespace fw::shell
