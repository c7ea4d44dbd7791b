#include "shell/window/MainMenu.h"

#include "shell/actions/Actions.h"
#include "shell/language/ShellText.h"
#include "shell/model/CommandTable.h"

#include <QMenu>

#include <string>

namespace fw::shell {

namespace {

// A menu of its own name; its item in the parent menu answers to the same name.
QMenu* NamedMenu(QMenu* menu, std::string_view name, Actions& actions) {
    menu->setObjectName(QString::fromUtf8(name));
    actions.Register(name, menu->menuAction());
    FillMenu(menu, name, actions);
    return menu;
}

} // namespace

MainMenu::MainMenu(Actions& actions, QWidget* window) : QMenuBar(window) {
    setObjectName(QStringLiteral("MainMenu"));
    for (const CommandRow& row : CommandTable())
        if (row.kind == EntryKind::Menu && row.parent.empty())
            NamedMenu(addMenu(TableCaption(row.caption)), row.name, actions);
}

void FillMenu(QMenu* menu, std::string_view parent, Actions& actions) {
    for (const CommandRow& row : CommandTable()) {
        if (row.parent != parent) continue;
        switch (row.kind) {
        case EntryKind::Command:
            if (const std::optional<EntryName> name = EntryName::Find(row.name))
                if (QAction* action = actions.Find(*name)) menu->addAction(action);
            break;
        case EntryKind::Separator: {
            QAction* divider = menu->addSeparator();
            if (!row.name.empty()) actions.Register(row.name, divider);
            break;
        }
        case EntryKind::Menu:
            NamedMenu(menu->addMenu(TableCaption(row.caption)), row.name, actions);
            break;
        case EntryKind::PopupMenu:
            break;
        }
    }
}

} // namespace fw::shell
