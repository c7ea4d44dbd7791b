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
class PresentedBook;
class SettingsStore;
class StartupSequence;

class SessionCommands : public QObject {
    Q_OBJECT
public:
    SessionCommands(QWidget* window, PresentedBook& book, SettingsStore& settings,
                    BrowserHost& host, StartupSequence& startup, Actions& actions);

    void OpenPage();
    void Close();
    void About();

signals:
    // Close with Ctrl held deleted everything the settings store kept for the eBook.
    void EBookSettingsDeleted();

private:
    QWidget* window_;
    PresentedBook& book_;
    SettingsStore& settings_;
    BrowserHost& host_;
    StartupSequence& startup_;
};

} // namespace fw::shell
