#pragma once
// The commands of the main window and the menus that hold them, as one table in menu
// order: each command's design name (the objectName of its action, which translation
// files and tests find), its caption and shortcut, and what decides whether an eBook
// offers it. The menus and their dividers are rows of the same table, so that the menu
// bar is built from it and every permission is applied from it, once, when an eBook is
// presented.
//
// Plain data: the actions (actions/Actions) and the menus (window/MainMenu) are made
// from it.

#include "shell/model/Permission.h"

#include <array>
#include <span>
#include <string_view>

namespace fw::shell {

enum class EntryKind {
    Command,   // one QAction, shared by its menu item, tool buttons and special links
    Menu,      // a menu of the menu bar, or a submenu of its parent
    PopupMenu, // a menu of its own (shown by a control), not in the menu bar
    Separator, // a divider line of its parent menu
};

// In which mode an entry exists.
enum class EntryModes {
    Both,
    AuthoringOnly,    // hidden when an eBook is presented
    PresentationOnly, // hidden until an eBook is presented
};

struct CommandRow {
    std::string_view parent = {}; // the menu holding it; empty: the menu bar (menus) or none
    std::string_view name = {};   // design name; empty for an unnamed divider
    EntryKind kind = EntryKind::Command;
    std::string_view caption = {}; // UTF-8; "&" marks the access key
    // Portable key sequence text ("Ctrl+O"), several separated by "; " (the first is shown
    // in the menu); empty: none.
    std::string_view shortcut = {};
    // In an eBook the entry shows when any of these is set; none set: always.
    std::array<Permission, 3> allowedBy{};
    EntryModes modes = EntryModes::Both;
    bool checkable = false;
    bool checked = false;
};

// Every entry, in menu order.
std::span<const CommandRow> CommandTable();

// The row of a design name; nullptr when the table has none.
const CommandRow* FindCommandRow(std::string_view name);

} // namespace fw::shell
