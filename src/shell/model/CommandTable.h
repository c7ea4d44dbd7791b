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

#include <QtGlobal>

#include <array>
#include <optional>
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

namespace command_rows {
using K = EntryKind;
using M = EntryModes;
using O = OptionsRecord;

// The design's menus, items and captions, in menu order. Commands of no menu come last.
// The rows are in the header so that every name a command is called by is checked while
// the program compiles (CommandName).
inline constexpr CommandRow kCommandRows[] = {
    {.name = "mFile", .kind = K::Menu, .caption = QT_TRANSLATE_NOOP("Folioweaver", "文件(&F)")},
    {.parent = "mFile",
     .name = "mOpen",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "打开(&O)..."),
     .shortcut = "Ctrl+O",
     .modes = M::AuthoringOnly},
    // Another eBook presented in this window, in both modes.
    {.parent = "mFile",
     .name = "mOpenEBook",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "打开 eBook(&B)...")},
    {.parent = "mFile",
     .name = "mCompile",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "编译(&M)..."),
     .shortcut = "Ctrl+M",
     .modes = M::AuthoringOnly},
    {.parent = "mFile",
     .name = "mCompilerOptions",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "编译选项(&I)..."),
     .modes = M::AuthoringOnly},
    {.parent = "mFile", .name = "mFileDivider1", .kind = K::Separator},
    // Page setup is part of printing: an eBook that forbids printing has neither.
    {.parent = "mFile",
     .name = "mPageSetup",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "页面设置(&A)..."),
     .allowedBy = {&O::AllowPrint}},
    {.parent = "mFile",
     .name = "mPrint",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "打印(&P)..."),
     .shortcut = "Ctrl+P",
     .allowedBy = {&O::AllowPrint}},
    {.parent = "mFile", .name = "mFileDivider2", .kind = K::Separator},
    {.parent = "mFile", .name = "mClose", .caption = QT_TRANSLATE_NOOP("Folioweaver", "关闭(&C)")},

    {.name = "mEdit", .kind = K::Menu, .caption = QT_TRANSLATE_NOOP("Folioweaver", "编辑(&E)")},
    {.parent = "mEdit",
     .name = "mCopy",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "复制(&C)"),
     .allowedBy = {&O::AllowCopy}},
    {.parent = "mEdit",
     .name = "mSelectAll",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "全部选择(&S)"),
     .allowedBy = {&O::AllowCopy}},
    {.parent = "mEdit", .name = "mCopyDivider", .kind = K::Separator, .allowedBy = {&O::AllowCopy}},
    {.parent = "mEdit",
     .name = "mFind",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "查找(在当前页)(&F)..."),
     .shortcut = "Ctrl+F"},

    {.name = "mView", .kind = K::Menu, .caption = QT_TRANSLATE_NOOP("Folioweaver", "查看(&V)")},
    // An eBook without the cool bar (or the status bar) has no switch for it.
    {.parent = "mView",
     .name = "mToolbar",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "工具栏(&T)"),
     .allowedBy = {&O::ShowCoolBar},
     .checkable = true,
     .checked = true},
    {.parent = "mView",
     .name = "mStatusBar",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "状态栏(&S)"),
     .allowedBy = {&O::ShowStatusBar},
     .checkable = true,
     .checked = true},
    {.parent = "mView",
     .name = "mExplorerBar",
     .kind = K::Menu,
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "浏览栏(&E)"),
     .allowedBy = {&O::AllowSearch, &O::AllowHistory, &O::AllowFavorites}},
    {.parent = "mExplorerBar",
     .name = "mBarSearch",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "搜索(&S)"),
     .allowedBy = {&O::AllowSearch}},
    {.parent = "mExplorerBar",
     .name = "mBarFavorites",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "收藏夹(&F)"),
     .allowedBy = {&O::AllowFavorites}},
    {.parent = "mExplorerBar",
     .name = "mBarHistory",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "历史记录(&H)"),
     .allowedBy = {&O::AllowHistory}},
    // The headings of the page being read: wherever the explorer bar is (an eBook that
    // forbids its other pages has no bar at all).
    {.parent = "mExplorerBar",
     .name = "mBarContents",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "目录(&C)"),
     .shortcut = "Ctrl+Shift+T",
     .allowedBy = {&O::AllowSearch, &O::AllowHistory, &O::AllowFavorites}},
    // The keyword index goes with search (and is withdrawn where the catalog has no keywords).
    {.parent = "mExplorerBar",
     .name = "mBarIndex",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "索引(&I)"),
     .shortcut = "Ctrl+Shift+I",
     .allowedBy = {&O::AllowSearch}},
    {.parent = "mExplorerBar",
     .name = "mBarNone",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "无(&N)")},
    {.parent = "mView", .kind = K::Separator},
    {.parent = "mView",
     .name = "mFonts",
     .kind = K::Menu,
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "字体(&F)")},
    {.parent = "mFonts",
     .name = "mLargest",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "最大(&G)")},
    {.parent = "mFonts",
     .name = "mLarger",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "较大(&L)")},
    {.parent = "mFonts",
     .name = "mMedium",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "中等(&M)")},
    {.parent = "mFonts",
     .name = "mSmaller",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "较小(&S)")},
    {.parent = "mFonts",
     .name = "mSmallest",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "最小(&A)")},
    // Every page of the window dark (browsing/DarkPagesCommand), kept for the reader.
    {.parent = "mView",
     .name = "mDarkPages",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "深色页面(&D)"),
     .checkable = true},
    {.parent = "mView", .kind = K::Separator},
    {.parent = "mView",
     .name = "mStop",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "停止(&P)"),
     .shortcut = "Esc"},
    {.parent = "mView",
     .name = "mRefresh",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "刷新(&R)"),
     .shortcut = "F5"},
    {.parent = "mView",
     .name = "mSourceDivider",
     .kind = K::Separator,
     .allowedBy = {&O::AllowViewSource}},
    {.parent = "mView",
     .name = "mSource",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "源文件(&C)"),
     .allowedBy = {&O::AllowViewSource}},
    {.parent = "mView",
     .name = "mOptions",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "选项(&O)")},

    {.name = "mGo", .kind = K::Menu, .caption = QT_TRANSLATE_NOOP("Folioweaver", "转到(&G)")},
    {.parent = "mGo",
     .name = "mBack",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "后退(&B)"),
     .shortcut = "Alt+Left; Ctrl+Left"},
    {.parent = "mGo",
     .name = "mForward",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "前进(&F)"),
     .shortcut = "Alt+Right; Ctrl+Right"},
    {.parent = "mGo", .name = "mHome", .caption = QT_TRANSLATE_NOOP("Folioweaver", "主页(&H)")},

    // Favorites belong to an eBook: the menu exists only while one is presented.
    {.name = "mFavorites",
     .kind = K::Menu,
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "收藏夹(&F)"),
     .allowedBy = {&O::AllowFavorites},
     .modes = M::PresentationOnly},
    // Its commands carry the permission too: "#FWADDTOFAVORITES" asks it when it runs.
    {.parent = "mFavorites",
     .name = "mAddToFavorites",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "添加到收藏夹(&A)"),
     .allowedBy = {&O::AllowFavorites}},
    {.parent = "mFavorites",
     .name = "mRemoveFromFavorites",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "从收藏夹中删除本页(&R)"),
     .allowedBy = {&O::AllowFavorites}},
    {.parent = "mFavorites",
     .name = "mDeleteAllFavorites",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "删除 eBook 的所有收藏夹(&A)"),
     .allowedBy = {&O::AllowFavorites}},
    {.parent = "mFavorites", .kind = K::Separator},

    {.name = "mUtilities",
     .kind = K::Menu,
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "实用程序(&U)"),
     .modes = M::AuthoringOnly},
    {.parent = "mUtilities",
     .name = "mRegenId",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "更新 eBook 标识符(&R)")},
    {.parent = "mUtilities", .kind = K::Separator},
    {.parent = "mUtilities",
     .name = "mExport",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "导出 eBook 配置(&E)")},
    {.parent = "mUtilities",
     .name = "mImport",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "导入 eBook 配置(&I)")},

    {.name = "mHelp", .kind = K::Menu, .caption = QT_TRANSLATE_NOOP("Folioweaver", "帮助(&H)")},
    {.parent = "mHelp",
     .name = "mUserHelp",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "用户帮助(在线阅读)(&H)"),
     .allowedBy = {&O::AllowUserHelp}},
    {.parent = "mHelp",
     .name = "mHelpContents",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "目录(&C)"),
     .allowedBy = {&O::StandardHelp}},
    {.parent = "mHelp",
     .name = "mCHelp",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "编译帮助(&M)"),
     .modes = M::AuthoringOnly},
    {.parent = "mHelp",
     .name = "mSup",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "技术支持(&S)"),
     .modes = M::AuthoringOnly},
    {.parent = "mHelp",
     .name = "mFolioweaverHome",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "Folioweaver 主页(&W)"),
     .modes = M::AuthoringOnly},
    {.parent = "mHelp", .name = "mHelpDiv", .kind = K::Separator, .allowedBy = {&O::AllowUserHelp}},
    {.parent = "mHelp",
     .name = "mAbout",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "关于(&A)...")},

    // The tool bar's pop-up menu.
    {.name = "mtbPopup", .kind = K::PopupMenu},
    {.parent = "mtbPopup",
     .name = "mTextLabels",
     .caption = QT_TRANSLATE_NOOP("Folioweaver", "文本标签(&L)"),
     .checkable = true},

    // The mail button's commands (its drop-down menu "MailPopupMenu" holds them as mpMail
    // and mpNews, with these captions); no menu of the menu bar holds them.
    {.name = "mMail", .caption = QT_TRANSLATE_NOOP("Folioweaver", "阅读邮件(&M)")},
    {.name = "mNews", .caption = QT_TRANSLATE_NOOP("Folioweaver", "阅读新闻(&N)")},

    // The exit link's command: the eBook ends, kiosk mode included. No menu holds it.
    {.name = "ExitCommand"},
};

} // namespace command_rows

using command_rows::kCommandRows;

// Every entry, in menu order.
constexpr std::span<const CommandRow> CommandTable() {
    return kCommandRows;
}

// The row of a design name; nullptr when the table has none.
constexpr const CommandRow* FindCommandRow(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const CommandRow& row : kCommandRows)
        if (row.name == name) return &row;
    return nullptr;
}

// The name of an entry of the table: a command, a menu or a divider. A literal that names
// no row does not compile ("'<throw-expression>' is not a constant expression").
class EntryName {
public:
    consteval EntryName(const char* name) : name_(Checked(name, false)) {}
    // The entry of a name known only at run time (a special link's command, a name a
    // loop over the table holds); nothing when the table has no such row.
    static constexpr std::optional<EntryName> Find(std::string_view name) {
        if (!FindCommandRow(name)) return std::nullopt;
        return EntryName(name, Unchecked{});
    }

    constexpr std::string_view View() const { return name_; }
    friend constexpr bool operator==(EntryName, EntryName) = default;

protected:
    struct Unchecked {};
    constexpr EntryName(std::string_view name, Unchecked) : name_(name) {}
    static consteval std::string_view Checked(std::string_view name, bool command) {
        const CommandRow* row = FindCommandRow(name);
        if (!row) throw "no row of the command table has this name";
        if (command && row->kind != EntryKind::Command) throw "this row is no command";
        return name;
    }

private:
    std::string_view name_;
};

// The name of a command of the table (what Connect, Trigger and Allowed take). A literal
// that names no command row does not compile; an EntryName is made from it where any
// entry will do.
class CommandName : public EntryName {
public:
    consteval CommandName(const char* name) : EntryName(Checked(name, true), Unchecked{}) {}
    // The command of a name known only at run time; nothing when the table has no
    // command of that name.
    static constexpr std::optional<CommandName> Find(std::string_view name) {
        const CommandRow* row = FindCommandRow(name);
        if (!row || row->kind != EntryKind::Command) return std::nullopt;
        return CommandName(name, Unchecked{});
    }

private:
    constexpr CommandName(std::string_view name, Unchecked) : EntryName(name, Unchecked{}) {}
};

} // namespace fw::shell
