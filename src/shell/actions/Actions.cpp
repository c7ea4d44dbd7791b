/*
 * Builds one QAction for each command row and keeps them in a name-to-entry map, which Register
 * extends with menus and dividers. Start hides rows meant only for presentation when they are
 * made. ApplyPermissions later decides visibility for the restricted rows from the book's
 * permissions and the withdrawn set. Withdraw and Offer maintain that set, and Allowed checks it
 * before anything else.
 */
#include "shell/actions/Actions.h"

#include "shell/language/ShellText.h"
#include "shell/model/CommandTable.h"
#include "shell/model/PresentedBook.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace fw::shell {

namespace {

// Whether a row shows while `book` presents an eBook.
bool OfferedInEBook(const CommandRow& row, const PresentedBook& book) {
    // Null permissions are skipped, and any one permission the book allows is enough. Example:
    // {null, P} with P allowed gives true, and {null} alone gives true because no permission
    // applies.
    if (row.modes == EntryModes::AuthoringOnly) return false;
    bool any = false, allowed = false;
    for (Permission permission : row.allowedBy) {
        if (!permission) continue;
        any = true;
        allowed = allowed || book.Allowed(permission);
    }
    return !any || allowed;
}

} // namespace

Actions::Actions(QWidget* window, const PresentedBook& book) : book_(book) {
    for (const CommandRow& row : CommandTable()) {
        // Only command rows get an action here. Other entries arrive through Register.
        if (row.kind != EntryKind::Command) continue;
        auto* action = new QAction(TableCaption(row.caption), window);
        action->setObjectName(QString::fromUtf8(row.name));
        if (!row.shortcut.empty())
            action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(row.shortcut)));
        action->setCheckable(row.checkable);
        action->setChecked(row.checked);
        Start(row, action);
        // emplace does not replace an existing entry, so with duplicate names the first action is
        // kept.
        entries_.emplace(std::string(row.name), action);
    }
}

void Actions::Start(const CommandRow& row, QAction* entry) const {
    // This only hides entries. Rows for presentation only are shown later by ApplyPermissions.
    if (row.modes == EntryModes::PresentationOnly) entry->setVisible(false);
}

QAction* Actions::FindEntry(std::string_view name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : found->second;
}

QAction* Actions::Find(EntryName name) const {
    return FindEntry(name.View());
}

void Actions::Trigger(CommandName name) {
    if (QAction* action = Find(name)) action->trigger();
}

void Actions::Connect(CommandName name, const QObject* receiver, std::function<void()> run) {
    // A name with no action connects nothing. The wrapper drops triggered's bool argument, and the
    // connection ends when `receiver` is destroyed.
    if (QAction* action = Find(name))
        connect(action, &QAction::triggered, receiver, [run = std::move(run)] { run(); });
}

void Actions::Register(std::string_view name, QAction* entry) {
    if (name.empty() || !entry) return;
    const CommandRow* row = FindCommandRow(name);
    if (!row) throw std::logic_error("no row of the command table is named " + std::string(name));
    entry->setObjectName(QString::fromUtf8(name));
    Start(*row, entry);
    // Unlike the constructor, this replaces any entry already stored under the name.
    entries_[std::string(name)] = entry;
}

void Actions::ApplyPermissions() {
    for (const CommandRow& row : CommandTable()) {
        QAction* entry = FindEntry(row.name);
        if (!entry) continue;
        // Rows usable in both modes with no permission are never touched, so their visibility
        // stays as it was set elsewhere.
        const bool restricted =
            row.modes != EntryModes::Both || std::any_of(row.allowedBy.begin(), row.allowedBy.end(),
                                                         [](Permission p) { return p != nullptr; });
        if (restricted)
            entry->setVisible(OfferedInEBook(row, book_) && !withdrawn_.contains(row.name));
    }
}

bool Actions::Allowed(EntryName name) const {
    // A withdrawn entry is refused first, then authoring allows everything. In an eBook, a name
    // with no table row is refused.
    if (withdrawn_.contains(name.View())) return false;
    if (!book_.PresentationMode()) return true;
    const CommandRow* row = FindCommandRow(name.View());
    return row && OfferedInEBook(*row, book_);
}

void Actions::Withdraw(EntryName name) {
    withdrawn_.emplace(name.View());
    if (QAction* entry = Find(name)) entry->setVisible(false);
}

void Actions::Offer(EntryName name) {
    const auto found = withdrawn_.find(name.View());
    // A name that is not withdrawn changes nothing.
    if (found == withdrawn_.end()) return;
    withdrawn_.erase(found);
    if (QAction* entry = FindEntry(name.View())) entry->setVisible(Allowed(name));
}

} // namespace fw::shell
