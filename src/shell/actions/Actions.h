#pragma once
// One QAction per command of the command table, made as children of the main window with
// the design name as objectName: the menu item, the tool buttons and the special links
// of a command all trigger the same action. The parts of the window connect what a
// command does (Connect) and trigger commands by name (Trigger).
//
// The eBook's permissions are applied from the table once an eBook is presented
// (ApplyPermissions): entries hide, and tool buttons bound to an action follow it.
// Commands that check their permission again when they run ask Allowed.
//
// Names are CommandName (a command) or EntryName (any entry): a literal that is no row of
// the command table does not compile.

#include "shell/model/CommandTable.h"

#include <QObject>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

class QAction;
class QWidget;

namespace fw::shell {

class PresentedBook;

class Actions : public QObject {
    Q_OBJECT
public:
    // Makes the actions of every command row as children of `window` (they live as long
    // as the window).
    Actions(QWidget* window, const PresentedBook& book);

    // The action, menu or divider of an entry; nullptr before its menu is built.
    QAction* Find(EntryName name) const;
    // Runs a command.
    void Trigger(CommandName name);
    // What a command does, for as long as `receiver` lives.
    void Connect(CommandName name, const QObject* receiver, std::function<void()> run);

    // Menus and dividers, made by whoever builds the menus, are known by their names too,
    // so that permissions reach them; they start as the table says. Throws
    // std::logic_error for a name the table lacks.
    void Register(std::string_view name, QAction* entry);

    // Hides what the presented eBook does not offer: the entries of its permissions and
    // the authoring commands; shows the entries that exist only in an eBook, as allowed.
    void ApplyPermissions();
    // Whether a command (or a menu) may run now: everything while authoring; in an eBook,
    // what the table's permission and mode allow. A withdrawn entry never.
    bool Allowed(EntryName name) const;
    // An entry this program does not offer at all (a web item of a build without the
    // product's site): hidden now and whatever an eBook's permissions say.
    void Withdraw(EntryName name);
    // An entry withdrawn for what one eBook lacks (the keyword index of an eBook without
    // keywords) offered again: shown as the presented eBook's permissions say.
    void Offer(EntryName name);

private:
    void Start(const CommandRow& row, QAction* entry) const;
    QAction* FindEntry(std::string_view name) const;

    const PresentedBook& book_;
    std::map<std::string, QAction*, std::less<>> entries_;
    std::set<std::string, std::less<>> withdrawn_;
};

} // namespace fw::shell
