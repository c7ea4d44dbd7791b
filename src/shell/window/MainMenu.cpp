#include "shell/window/MainMenu.h"

#include "shell/actions/Actions.h"
#include "shell/actions/CommandTable.h"
#include "shell/translation/ShellText.h"

#include <QMenu>

#include <string>

namespace fw::shell {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A caption of the table in the interface's language.
QString Caption(std::string_view caption) {
    return Folioweaver::tr(std::string(caption).c_str());
}

// A menu of its own name; its item in the parent menu answers to the same name.
QMenu* NamedMenu(QMenu* menu, std::string_view name, Actions& actions) {
    menu->setObjectName(Text(name));
    actions.Register(name, menu->menuAction());
    FillMenu(menu, name, actions);
    return menu;
}

} // namespace

MainMenu::MainMenu(Actions& actions, QWidget* window) : QMenuBar(window) {
    setObjectName(QStringLiteral("MainMenu"));
    for (const CommandRow& row : CommandTable())
        if (row.kind == EntryKind::Menu && row.parent.empty())
            NamedMenu(addMenu(Caption(row.caption)), row.name, actions);
}

void FillMenu(QMenu* menu, std::string_view parent, Actions& actions) {
    for (const CommandRow& row : CommandTable()) {
        if (row.parent != parent) continue;
        switch (row.kind) {
        case EntryKind::Command:
            if (QAction* action = actions.Find(row.name)) menu->addAction(action);
            break;
        case EntryKind::Separator: {
            QAction* divider = menu->addSeparator();
            if (!row.name.empty()) actions.Register(row.name, divider);
            break;
        }
        case EntryKind::Menu:
            NamedMenu(menu->addMenu(Caption(row.caption)), row.name, actions);
            break;
        case EntryKind::PopupMenu:
            break;
        }
    }
}

} // namespace fw::shell
