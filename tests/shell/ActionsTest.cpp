// One action per command: the table's permissions applied to menus and tool buttons, the
// tool buttons and special links triggering the actions.
#include "ShellTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserView.h"
#include "shell/model/CommandTable.h"
#include "shell/model/NavigationRules.h"
#include "shell/model/PresentedBook.h"
#include "shell/window/CoolBar.h"
#include "shell/window/MainMenu.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace fw::shell::test {
namespace {

// What the table restricts: shown or hidden by the eBook's options and the mode.
const char* const kRestricted[] = {"mOpen",         "mCompile",       "mCompilerOptions",
                                   "mUtilities",    "mCHelp",         "mFolioweaverHome",
                                   "mSup",          "mPrint",         "bPrint",
                                   "mCopy",         "mSelectAll",     "mCopyDivider",
                                   "mSource",       "mSourceDivider", "mFavorites",
                                   "mBarFavorites", "bFavorites",     "mBarHistory",
                                   "bHistory",      "mBarSearch",     "bSearch",
                                   "mExplorerBar",  "mUserHelp",      "mHelpDiv",
                                   "mHelpContents", "mToolbar",       "mStatusBar"};
const std::set<std::string> kAuthoringOnly = {
    "mOpen", "mCompile", "mCompilerOptions", "mUtilities", "mCHelp", "mFolioweaverHome", "mSup"};

// The menus and tool bar of a window on a session, without a browser.
struct Parts {
    explicit Parts(const std::string& runningFile) : book(RunningProgram{runningFile, {}}) {
        window.setMenuBar(new MainMenu(actions, &window));
        coolBar = new CoolBar(actions, &window);
    }
    bool Shown(const char* name) const {
        if (name[0] == 'b') return !Control(window, name)->isHidden();
        QAction* entry = Item(window, name);
        EXPECT_NE(entry, nullptr) << name;
        return entry && entry->isVisible();
    }
    QMainWindow window;
    PresentedBook book;

    Actions actions{&window, book};
    CoolBar* coolBar = nullptr;
};

std::string WriteEBook(const OptionsRecord& options) {
    TestEBookSpec spec;
    spec.files = {{"/src/site/index.htm", "<title>Home</title>"}};
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.options = options;
    spec.id = NextEBookId();
    const std::string path = TestFolder() + "/actions-" + std::to_string(spec.id[15]) + ".ebook";
    WriteTestEBook(path, spec);
    return path;
}

TEST(Actions, AnEBooksPermissionsHideTheirMenuItemsAndToolButtons) {
    struct Case {
        Permission off;
        std::set<std::string> hidden;
    };
    using O = OptionsRecord;
    const Case cases[] = {
        {nullptr, {}},
        {&O::AllowPrint, {"mPrint", "bPrint"}},
        {&O::AllowCopy, {"mCopy", "mSelectAll", "mCopyDivider"}},
        {&O::AllowViewSource, {"mSource", "mSourceDivider"}},
        {&O::AllowFavorites, {"mFavorites", "mBarFavorites", "bFavorites"}},
        {&O::AllowHistory, {"mBarHistory", "bHistory"}},
        {&O::AllowSearch, {"mBarSearch", "bSearch"}},
        {&O::AllowUserHelp, {"mUserHelp", "mHelpDiv"}},
        {&O::StandardHelp, {"mHelpContents"}},
        {&O::ShowCoolBar, {"mToolbar"}},
        {&O::ShowStatusBar, {"mStatusBar"}},
    };
    for (const Case& c : cases) {
        OptionsRecord options;
        options.StandardHelp = true;
        if (c.off) options.*c.off = false;
        const std::string path = WriteEBook(options);
        Parts parts(path);
        ASSERT_TRUE(parts.book.DecideMode(path));
        parts.book.Present(path);
        parts.actions.ApplyPermissions();
        for (const char* name : kRestricted) {
            const bool hidden = c.hidden.count(name) || kAuthoringOnly.count(name);
            EXPECT_EQ(parts.Shown(name), !hidden) << name << " (case " << &c - cases << ")";
            if (name[0] == 'm' && FindCommandRow(name)->kind == EntryKind::Command) {
                EXPECT_EQ(parts.actions.Allowed(*CommandName::Find(name)), !hidden) << name;
            }
        }
    }
}

TEST(Actions, TheExplorerBarGoesWithTheLastOfItsPages) {
    OptionsRecord options;
    options.AllowSearch = options.AllowHistory = false;
    std::string path = WriteEBook(options);
    {
        Parts parts(path);
        parts.book.Present(path);
        parts.actions.ApplyPermissions();
        EXPECT_TRUE(parts.Shown("mExplorerBar")); // favorites remain
    }
    options.AllowFavorites = false;
    path = WriteEBook(options);
    Parts parts(path);
    parts.book.Present(path);
    parts.actions.ApplyPermissions();
    EXPECT_FALSE(parts.Shown("mExplorerBar"));
}

TEST(Actions, WhileAuthoringEverythingIsAllowedAndTheFavoritesMenuIsAbsent) {
    Parts parts(FW_PROGRAM);
    ASSERT_FALSE(parts.book.DecideMode(FW_PROGRAM));
    for (const char* name : kRestricted)
        EXPECT_EQ(parts.Shown(name), std::string(name) != "mFavorites") << name;
    for (const CommandRow& row : CommandTable()) {
        if (row.kind == EntryKind::Command) {
            EXPECT_TRUE(parts.actions.Allowed(*CommandName::Find(row.name))) << row.name;
        }
    }
}

// A literal name outside the table does not compile (CommandName, EntryName); a name known
// only at run time is looked up, and a menu or divider is no command.
TEST(Actions, NamesOutsideTheTableAreNoEntries) {
    struct Case {
        std::string_view name;
        bool entry, command;
    };
    static constexpr Case kCases[] = {
        {"mBack", true, true},          {"ExitCommand", true, true},    {"mFile", true, false},
        {"mFileDivider1", true, false}, {"mNoSuchEntry", false, false}, {"", false, false},
        {"mback", false, false},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(EntryName::Find(c.name).has_value(), c.entry) << c.name;
        EXPECT_EQ(CommandName::Find(c.name).has_value(), c.command) << c.name;
    }
    static_assert(CommandName("mBack").View() == "mBack");
    static_assert(EntryName(CommandName("mHome")) == EntryName("mHome"));

    Parts parts(FW_PROGRAM);
    QAction stray;
    EXPECT_THROW(parts.actions.Register("mNoSuchEntry", &stray), std::logic_error);
}

TEST(Actions, ToolButtonsTriggerTheActionsOfTheirCommands) {
    Parts parts(FW_PROGRAM);
    const std::pair<const char*, const char*> buttons[] = {
        {"bBack", "mBack"},         {"bForward", "mForward"},
        {"bStop", "mStop"},         {"bRefresh", "mRefresh"},
        {"bHome", "mHome"},         {"bPrint", "mPrint"},
        {"bSearch", "mBarSearch"},  {"bFavorites", "mBarFavorites"},
        {"bHistory", "mBarHistory"}};
    for (const auto& [button, command] : buttons) {
        QSignalSpy triggered(Item(parts.window, command), &QAction::triggered);
        Control<QToolButton>(parts.window, button)->click();
        EXPECT_EQ(triggered.size(), 1) << button;
        // The button keeps the tool bar's own caption.
        EXPECT_NE(Control<QToolButton>(parts.window, button)->text(),
                  Item(parts.window, command)->text());
    }
}

// Every special link names a command of the table, and a navigation to a URL ending in it
// triggers that command's action once the browser is idle. The exit link goes last: its
// command ends the window.
TEST(Actions, SpecialLinksReachTheActionsOfTheirCommands) {
    UseFreshRegistry(); // no page to reopen: the authoring window starts empty
    MainWindow window(FW_PROGRAM, QStringList());
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.Shown(); }, 60000));
    auto* view = Control<BrowserView>(window, "WebBrowser1");
    ASSERT_NE(view, nullptr);
    std::vector<SpecialLink> links(kSpecialLinks.begin(), kSpecialLinks.end());
    std::stable_partition(links.begin(), links.end(),
                          [](const SpecialLink& link) { return link.name != "#FWEXIT"; });
    ASSERT_EQ(links.back().name, "#FWEXIT");
    for (const SpecialLink& link : links) {
        const std::string name(link.name), command(link.command);
        SCOPED_TRACE(name);
        const CommandRow* row = FindCommandRow(command);
        ASSERT_TRUE(row && row->kind == EntryKind::Command);
        QAction* action = Item(window, command.c_str());
        ASSERT_NE(action, nullptr);
        QSignalSpy triggered(action, &QAction::triggered);
        view->NavigatePage("/nowhere/page.htm" + name);
        EXPECT_TRUE(WaitFor([&] { return !triggered.isEmpty(); }, 60000));
        EXPECT_TRUE(view->WaitUntilIdle());
        EXPECT_EQ(triggered.size(), 1);
    }
    EXPECT_FALSE(window.isVisible());
}

// The permissions are applied in one place, once, while the eBook opens: a forbidden
// command's entry changes once (it hides) and nothing shows it again on the way.
TEST(Actions, PermissionsAreAppliedOnceAtStart) {
    OptionsRecord options;
    options.AllowPrint = false;
    MainWindow window(WriteEBook(options), QStringList());
    QSignalSpy changed(Item(window, "mPrint"), &QAction::visibleChanged);
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.Shown(); }, 60000));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(Item(window, "mPrint")->isVisible());
    EXPECT_TRUE(Control(window, "bPrint")->isHidden());
}

} // namespace
} // namespace fw::shell::test
