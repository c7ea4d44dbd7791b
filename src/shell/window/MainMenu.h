#pragma once
// The menu bar of the main window ("MainMenu"), built from the command table: its menus
// carry their design names (mFile, mEdit ...) and hold the actions of their commands.
// Structure only: what a command does is connected by the part that owns it.

#include <QMenuBar>

#include <string_view>

class QMenu;

namespace fw::shell {

class Actions;

class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    MainMenu(Actions& actions, QWidget* window);
};

// Fills `menu` with the entries of the table whose parent is `parent`, in table order:
// command actions, named dividers and submenus (filled the same way). Menus and dividers
// become known to `actions` by their names.
void FillMenu(QMenu* menu, std::string_view parent, Actions& actions);

} // namespace fw::shell
