/*
 * Greys and ticks items of the window's menus as the File, Edit, View and Go menus drop down, and
 * enables the greyed ones again when a menu closes. The constructor finds each menu by object name
 * and connects its aboutToShow to that menu's handler and its aboutToHide to a shared re-enable
 * step. Every handler decides from HasDocument, which is false while no browser view exists yet,
 * so nothing there needs a view.
 */
#include "shell/browsing/MenuStates.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace fw::shell {

namespace {

// Every item a drop-down may grey, enabled again when its menu closes.
constexpr EntryName kGreyed[] = {"mCompile", "mCompilerOptions", "mPrint", "mPageSetup",
                                 "mCopy",    "mSelectAll",       "mFind",  "mFonts",
                                 "mBack",    "mForward",         "mHome"};
// Both lists are subsets of kGreyed: an item greyed here but missing from kGreyed would stay grey
// after its menu closes.
constexpr EntryName kFileItems[] = {"mCompile", "mCompilerOptions", "mPrint", "mPageSetup"};
constexpr EntryName kGoItems[] = {"mBack", "mForward", "mHome"};

} // namespace

MenuStates::MenuStates(QMainWindow* window, BrowserHost& host, Actions& actions)
    : window_(window), host_(host), actions_(actions) {
    Follow("mFile", &MenuStates::FileDrop);
    Follow("mEdit", &MenuStates::EditDrop);
    Follow("mView", &MenuStates::ViewDrop);
    Follow("mGo", &MenuStates::GoDrop);
}

void MenuStates::Follow(const char* menu, void (MenuStates::*drop)()) {
    auto* found = window_->findChild<QMenu*>(QString::fromLatin1(menu));
    // A menu with no such object name gets no handlers, and its items keep whatever state they
    // have.
    if (!found) return;
    connect(found, &QMenu::aboutToShow, this, drop);
    // Closing any followed menu enables every item of kGreyed, not only that menu's own.
    connect(found, &QMenu::aboutToHide, this, [this] {
        for (EntryName name : kGreyed)
            Enable(name, true);
    });
}

bool MenuStates::HasDocument() const {
    BrowserView* view = host_.View();
    return view && view->HasDocument();
}

void MenuStates::Enable(EntryName name, bool enabled) {
    // An entry name with no action is skipped without error.
    if (QAction* item = actions_.Find(name)) item->setEnabled(enabled);
}

void MenuStates::FileDrop() {
    for (EntryName name : kFileItems)
        Enable(name, HasDocument());
}

void MenuStates::EditDrop() {
    BrowserView* view = host_.View();
    // `view` is dereferenced only when HasDocument is true, which needs a non-null view; `&&`
    // stops before the page is reached otherwise.
    Enable("mCopy", HasDocument() && view->page()->action(QWebEnginePage::Copy)->isEnabled());
    Enable("mSelectAll", HasDocument());
    Enable("mFind", HasDocument());
}

void MenuStates::ViewDrop() {
    if (QAction* toolbar = actions_.Find("mToolbar")) {
        const QWidget* coolBar = window_->findChild<QWidget*>(QStringLiteral("CoolBar1"));
        // The item is ticked only when the bar is found and not hidden; a missing bar leaves it
        // unticked.
        toolbar->setChecked(coolBar && !coolBar->isHidden());
    }
    if (QAction* statusBar = actions_.Find("mStatusBar")) {
        const QWidget* bar = window_->findChild<QWidget*>(QStringLiteral("StatusBar"));
        statusBar->setChecked(bar && !bar->isHidden());
    }
    Enable("mFonts", HasDocument());
}

void MenuStates::GoDrop() {
    for (EntryName name : kGoItems)
        Enable(name, HasDocument());
}

} // namespace fw::shell
