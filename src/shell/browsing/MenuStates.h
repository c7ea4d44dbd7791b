#pragma once
// The states of the menus' items as each menu drops down: what needs a document is
// greyed while the browser has none (print, page setup, compile and its options in the
// File menu; select all and find in the Edit menu, copy while nothing can be copied; the
// fonts of the View menu; back, forward and home), and the View menu ticks the tool bar
// and the status bar as they are shown. When the menu closes, the items are enabled again:
// their tool buttons, keys and special links check for themselves.

#include "shell/model/CommandTable.h"

#include <QObject>

class QMainWindow;
class QMenu;

namespace fw::shell {

class Actions;
class BrowserHost;

class MenuStates : public QObject {
    Q_OBJECT
public:
    MenuStates(QMainWindow* window, BrowserHost& host, Actions& actions);

private:
    void Follow(const char* menu, void (MenuStates::*drop)());
    void FileDrop();
    void EditDrop();
    void ViewDrop();
    void GoDrop();
    void Enable(EntryName name, bool enabled);
    bool HasDocument() const;

    QMainWindow* window_;
    BrowserHost& host_;
    Actions& actions_;
};

} // namespace fw::shell
