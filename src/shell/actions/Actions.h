#pragma once
// One QAction per command of the command table, made as children of the main window with
// the design name as objectName: the menu item, the tool buttons and the special links
// of a command all trigger the same action. The parts of the window connect what a
// command does (Connect) and trigger commands by name (Trigger).
//
// The eBook's permissions are applied from the table once an eBook is presented
// (ApplyPermissions): entries hide, and tool buttons bound to an action follow it.
// Commands that check their permission again when they run ask Allowed.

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
struct CommandRow;

class Actions : public QObject {
    Q_OBJECT
public:
    // Makes the actions of every command row as children of `window` (they live as long
    // as the window).
    Actions(QWidget* window, const PresentedBook& book);

    // The action, menu or divider of a design name; nullptr when there is none.
    QAction* Find(std::string_view name) const;
    // Runs a command (nothing when the name is not a command).
    void Trigger(std::string_view name);
    // What a command does, for as long as `receiver` lives.
    void Connect(std::string_view name, const QObject* receiver, std::function<void()> run);

    // Menus and dividers, made by whoever builds the menus, are known by their names too,
    // so that permissions reach them; they start as the table says.
    void Register(std::string_view name, QAction* entry);

    // Hides what the presented eBook does not offer: the entries of its permissions and
    // the authoring commands; shows the entries that exist only in an eBook, as allowed.
    void ApplyPermissions();
    // Whether a command may run now: everything while authoring; in an eBook, what the
    // table's permission and mode allow. A withdrawn command never.
    bool Allowed(std::string_view name) const;
    // An entry this program does not offer at all (a web item of a build without the
    // product's site): hidden now and whatever an eBook's permissions say.
    void Withdraw(std::string_view name);

private:
    void Start(const CommandRow& row, QAction* entry) const;

    const PresentedBook& book_;
    std::map<std::string, QAction*, std::less<>> entries_;
    std::set<std::string, std::less<>> withdrawn_;
};

} // namespace fw::shell
