/*
 * Builds the six tabs of the compiler options dialog from the options table. Each page function
 * makes one page through a PageBuilder, which looks every edit, check box and radio button up in
 * the table by name for its kind and start value and records it in a set shared by all pages;
 * buttons, labels and the folder list are made outside the table. BuildOptionsPages runs the pages
 * in tab order and then checks the shared set against the table. A control placed twice, placed as
 * the wrong kind, absent from the table or left without a place stops construction with
 * std::logic_error.
 */
#include "shell/authoring/CompilerOptionsPages.h"

#include "authoring/OptionsControls.h"
#include "shell/language/ShellText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <set>
#include <stdexcept>
#include <string>

namespace fw::shell {

namespace {

using authoring::ControlKind;
using authoring::OptionsControl;

// Only marked for translation here; the text is translated where a button is made, because Button
// passes its caption through Folioweaver::tr.
constexpr const char* kBrowse = QT_TRANSLATE_NOOP("Folioweaver", "浏览");
constexpr const char* kClear = QT_TRANSLATE_NOOP("Folioweaver", "清除");

// Control names and start texts arrive as UTF-8 bytes; object names made this way are what the
// dialog later finds the controls by.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Makes the widgets of one page; controls of the options table get their kind and start
// value from the table.
class PageBuilder {
public:
    // The page is made as a child of the tab widget and added as the next tab at once, so the
    // order in which page functions run is the tab order. `made` is borrowed for the whole build.
    PageBuilder(QTabWidget& tabs, std::set<std::string>& made, const char* name,
                const char* caption)
        : made_(made), page_(new QWidget(&tabs)), column_(new QVBoxLayout(page_)) {
        page_->setObjectName(Text(name));
        tabs.addTab(page_, Folioweaver::tr(caption));
    }
    // The stretch goes in last, when the builder leaves scope at the end of its page function, so
    // it sits below every group and keeps the groups packed at the top of the page.
    ~PageBuilder() { column_->addStretch(1); }

    // A titled group on the page; its layout holds rows added by the caller.
    QGroupBox* Group(const char* title, const char* name = nullptr) {
        // The title is translated; an object name is set only when one is given, as for
        // "WindowSize". Callers give the group its layout by constructing a layout with the group
        // as parent.
        auto* group = new QGroupBox(Folioweaver::tr(title), page_);
        if (name) group->setObjectName(Text(name));
        column_->addWidget(group);
        return group;
    }
    QWidget* Page() const { return page_; }
    void AddToPage(QWidget* widget) { column_->addWidget(widget); }
    void AddToPage(QLayout* layout, int stretch = 0) { column_->addLayout(layout, stretch); }

    // Row throws when the name is not an edit of the table or was made already; otherwise the edit
    // starts with the table's StartText.
    QLineEdit* Edit(const char* name) {
        const OptionsControl& row = Row(name, ControlKind::Edit);
        auto* edit = new QLineEdit(Text(row.StartText), page_);
        edit->setObjectName(Text(name));
        return edit;
    }
    // Checked against the table as Edit is, but the row must be a check box; its StartChecked
    // gives the start state.
    QCheckBox* Check(const char* name, const char* caption) {
        const OptionsControl& row = Row(name, ControlKind::CheckBox);
        auto* box = new QCheckBox(Folioweaver::tr(caption), page_);
        box->setObjectName(Text(name));
        box->setChecked(row.StartChecked);
        return box;
    }
    // Checked against the table as Edit is, but the row must be a radio button; its StartChecked
    // gives the start state.
    QRadioButton* Radio(const char* name, const char* caption) {
        const OptionsControl& row = Row(name, ControlKind::RadioButton);
        auto* radio = new QRadioButton(Folioweaver::tr(caption), page_);
        radio->setObjectName(Text(name));
        radio->setChecked(row.StartChecked);
        return radio;
    }
    // Buttons are not in the options table, so Row is not called and no duplicate check applies.
    // With autoDefault off, focusing a button does not make it the dialog's default, so Enter
    // keeps going to the dialog's own default button.
    QPushButton* Button(const char* name, const char* caption) {
        auto* button = new QPushButton(Folioweaver::tr(caption), page_);
        button->setObjectName(Text(name));
        button->setAutoDefault(false);
        return button;
    }
    // Labels bypass the table too. Plain text format keeps Qt from reading a caption as rich text;
    // a name is given only to labels the dialog looks up, such as lWide, lHigh and IconImage.
    QLabel* Label(const char* text, const char* name = nullptr) {
        auto* label = new QLabel(Folioweaver::tr(text), page_);
        label->setTextFormat(Qt::PlainText);
        if (name) label->setObjectName(Text(name));
        return label;
    }

    // An edit with its browse and clear buttons, in one row of `group`.
    void FileRow(QGroupBox* group, const char* edit, const char* browse, const char* clear) {
        // Constructing the layout with the group as parent installs it as the group's only layout,
        // so a group can take one FileRow and nothing else. Stretch 1 gives the edit the width the
        // two buttons leave.
        auto* row = new QHBoxLayout(group);
        row->addWidget(Edit(edit), 1);
        row->addWidget(Button(browse, kBrowse));
        row->addWidget(Button(clear, kClear));
    }

private:
    // A linear search of the table by name. The kind is checked before the name is recorded, so a
    // wrong-kind call throws without marking the row; insert(...).second is false when an earlier
    // call took the name, which is the "made twice" case. Example: Check("ebIcon", ...) while
    // ebIcon is an edit in the table throws "is another kind of control in the table".
    const OptionsControl& Row(const char* name, ControlKind kind) {
        for (const OptionsControl& row : authoring::OptionsControls()) {
            if (std::string(row.Name) != name) continue;
            if (row.Kind != kind)
                throw std::logic_error(std::string("options dialog: ") + name +
                                       " is another kind of control in the table");
            if (!made_.insert(name).second)
                throw std::logic_error(std::string("options dialog: ") + name + " made twice");
            return row;
        }
        throw std::logic_error(std::string("options dialog: ") + name + " is not in the table");
    }

    // One set shared by every page of a BuildOptionsPages call; it holds each table name made so
    // far.
    std::set<std::string>& made_;
    QWidget* page_;
    QVBoxLayout* column_;
};

// The output file group is a single FileRow; the cache group holds two labelled edits, CacheSlots
// and CacheSlotSize, side by side.
void BuildGeneralPage(QTabWidget& tabs, std::set<std::string>& made) {
    PageBuilder page(tabs, made, "General", QT_TRANSLATE_NOOP("Folioweaver", "通用"));
    page.FileRow(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "输出可执行文件")), "ebOutputFile",
                 "bOutputBrowse", "bOutputClear");
    auto* cache = new QHBoxLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "读取之前缓冲")));
    cache->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "槽")));
    cache->addWidget(page.Edit("CacheSlots"));
    cache->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "槽大小")));
    cache->addWidget(page.Edit("CacheSlotSize"));
}

void BuildFunctionsPage(QTabWidget& tabs, std::set<std::string>& made) {
    PageBuilder page(tabs, made, "Intface", QT_TRANSLATE_NOOP("Folioweaver", "功能"));
    auto* functions = new QGridLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "功能")));
    // Pairs of control name and untranslated caption; Check translates the caption.
    const char* boxes[][2] = {
        {"cbCopy", QT_TRANSLATE_NOOP("Folioweaver", "允许复制")},
        {"cbPrint", QT_TRANSLATE_NOOP("Folioweaver", "允许打印")},
        {"cbContext", QT_TRANSLATE_NOOP("Folioweaver", "允许上下文菜单")},
        {"cbViewSource", QT_TRANSLATE_NOOP("Folioweaver", "允许查看源文件")},
        {"cbHistory", QT_TRANSLATE_NOOP("Folioweaver", "允许历史纪录")},
        {"cbFavorites", QT_TRANSLATE_NOOP("Folioweaver", "允许收藏夹")},
        {"cbSearch", QT_TRANSLATE_NOOP("Folioweaver", "允许搜索")},
        {"cbUserHelp", QT_TRANSLATE_NOOP("Folioweaver", "允许使用帮助")},
    };
    // Two boxes per row: box i goes to row i / 2, column i % 2, so the eight boxes fill rows 0 to
    // 3, and the sixth (i = 5) lands at row 2, column 1.
    int i = 0;
    for (const auto& [name, caption] : boxes) {
        functions->addWidget(page.Check(name, caption), i / 2, i % 2);
        ++i;
    }

    auto* search = new QGridLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "搜索")));
    // The check boxes of the search and help groups span both grid columns (row span 1, column
    // span 2), above a label in column 0 with its edit in column 1.
    search->addWidget(
        page.Check("cbOptimizeSearching", QT_TRANSLATE_NOOP("Folioweaver", "优化搜索功能")), 0, 0,
        1, 2);
    search->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "默认目标框架")), 1, 0);
    search->addWidget(page.Edit("ebTargetFrame"), 1, 1);
    search->addWidget(page.Check("cbSortSearch", QT_TRANSLATE_NOOP("Folioweaver", "搜索结果分类")),
                      2, 0, 1, 2);

    auto* outside = new QVBoxLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "外部位置")));
    outside->addWidget(
        page.Check("cbExternalAccess", QT_TRANSLATE_NOOP("Folioweaver", "允许外部位置")));

    auto* help = new QGridLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "帮助文件说明")));
    help->addWidget(
        page.Check("cbStandardHelp", QT_TRANSLATE_NOOP("Folioweaver", "可用的标准帮助文件")), 0, 0,
        1, 2);
    help->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "帮助文件名")), 1, 0);
    help->addWidget(page.Edit("ebHelpFile"), 1, 1);

    auto* fonts = new QVBoxLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "嵌入字体")));
    fonts->addWidget(page.Check("cbEmbed", QT_TRANSLATE_NOOP("Folioweaver", "允许嵌入字体")));
}

void BuildAppearancePage(QTabWidget& tabs, std::set<std::string>& made) {
    PageBuilder page(tabs, made, "Appearance", QT_TRANSLATE_NOOP("Folioweaver", "外观"));
    // The five radio buttons share this one parent, so they exclude each other.
    auto* size =
        new QGridLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "窗口大小"), "WindowSize"));
    // Each radio spans all four columns so that row 5 can hold the width label and edit in columns
    // 0 and 1 and the height pair in columns 2 and 3.
    size->addWidget(page.Radio("rbNormal", QT_TRANSLATE_NOOP("Folioweaver", "默认窗口")), 0, 0, 1,
                    4);
    size->addWidget(page.Radio("rbMax", QT_TRANSLATE_NOOP("Folioweaver", "最大化")), 1, 0, 1, 4);
    size->addWidget(page.Radio("rbClean", QT_TRANSLATE_NOOP("Folioweaver", "Kiosk 模式")), 2, 0, 1,
                    4);
    size->addWidget(page.Radio("rbStartAt", QT_TRANSLATE_NOOP("Folioweaver", "规定开始的大小为:-")),
                    3, 0, 1, 4);
    size->addWidget(page.Radio("rbFix", QT_TRANSLATE_NOOP("Folioweaver", "规定固定的大小为:-")), 4,
                    0, 1, 4);
    // Named, so the dialog can find these labels together with the Wide and High edits.
    size->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "宽度"), "lWide"), 5, 0);
    size->addWidget(page.Edit("Wide"), 5, 1);
    size->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "高度"), "lHigh"), 5, 2);
    size->addWidget(page.Edit("High"), 5, 3);

    auto* bars = new QGridLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "现有用户界面")));
    const char* boxes[][2] = {
        {"cbAdBar", QT_TRANSLATE_NOOP("Folioweaver", "地址栏")},
        {"cbCoolBar", QT_TRANSLATE_NOOP("Folioweaver", "酷栏")},
        {"cbToolbarText", QT_TRANSLATE_NOOP("Folioweaver", "工具栏文本标签")},
        {"cbStatusBar", QT_TRANSLATE_NOOP("Folioweaver", "状态栏")},
        {"cbMenu", QT_TRANSLATE_NOOP("Folioweaver", "菜单")},
        {"cbVscroll", QT_TRANSLATE_NOOP("Folioweaver", "滚动条")},
    };
    // The same two-column layout as the functions page: six boxes in rows 0 to 2, so cbCoolBar
    // sits at row 0, column 1.
    int i = 0;
    for (const auto& [name, caption] : boxes) {
        bars->addWidget(page.Check(name, caption), i / 2, i % 2);
        ++i;
    }

    page.FileRow(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "界面转换文件")), "ebTranslationFile",
                 "bBrowseXlate", "bClearXlate");
}

void BuildMiscellaneousPage(QTabWidget& tabs, std::set<std::string>& made) {
    PageBuilder page(tabs, made, "Validity", QT_TRANSLATE_NOOP("Folioweaver", "杂项"));
    page.FileRow(
        page.Group(QT_TRANSLATE_NOOP("Folioweaver", "标识 (45 象素高 - 必须包含在被编译的目录里)")),
        "ebLogo", "bBrowseLogo", "bClearLogo");

    // The icon row is built by hand rather than with FileRow because it puts the preview between
    // the edit and its buttons.
    auto* icon = new QHBoxLayout(page.Group(
        QT_TRANSLATE_NOOP("Folioweaver", "图标 (16 色 32*32 象素, 不必包含在被编译的目录中)")));
    icon->addWidget(page.Edit("ebIcon"), 1);
    // An empty label held at 32 by 32 and centred; the dialog finds it as "IconImage" to show the
    // chosen icon.
    QLabel* preview = page.Label("", "IconImage");
    preview->setFixedSize(32, 32);
    preview->setAlignment(Qt::AlignCenter);
    icon->addWidget(preview);
    icon->addWidget(page.Button("bBrowseIcon", kBrowse));
    icon->addWidget(page.Button("bClearIcon", kClear));

    QGroupBox* splash =
        page.Group(QT_TRANSLATE_NOOP("Folioweaver", "启动屏幕 (必须包含在被编译的目录里)"));
    // The splash group stacks two rows under one layout: the file row, built by hand because
    // FileRow would take the group's only layout, and the display time row around ebSecs, pushed
    // left by its stretch.
    auto* rows = new QVBoxLayout(splash);
    auto* file = new QHBoxLayout;
    file->addWidget(page.Edit("ebSplashScreen"), 1);
    file->addWidget(page.Button("bSplashBrowse", kBrowse));
    file->addWidget(page.Button("bSplashClear", kClear));
    rows->addLayout(file);
    auto* time = new QHBoxLayout;
    time->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "显示: ")));
    time->addWidget(page.Edit("ebSecs"));
    time->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "秒")));
    time->addStretch(1);
    rows->addLayout(time);
}

void BuildFeedbackPage(QTabWidget& tabs, std::set<std::string>& made) {
    PageBuilder page(tabs, made, "TabSheet1", QT_TRANSLATE_NOOP("Folioweaver", "反馈"));
    auto* smtp =
        new QVBoxLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "用于反馈信息的 SMTP 服务器")));
    smtp->addWidget(page.Edit("ebSMTPServer"));
    smtp->addWidget(page.Label(
        QT_TRANSLATE_NOOP("Folioweaver", "(只支持 SMTP, 不支持 MAPI. 请查看相关文档.)")));

    auto* from =
        new QVBoxLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "电子邮件 \"From\" 地址")));
    from->addWidget(page.Edit("ebEmailFrom"));

    auto* style =
        new QVBoxLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "SMTP/MAPI 反馈样式")));
    style->addWidget(page.Check("cbInlineEmail",
                                QT_TRANSLATE_NOOP("Folioweaver", "使用在线的邮件数据好于附件.")));

    // The encryption check box spans both columns; under it the key label with ebEncryptionKey,
    // then the decrypt button "Button1", which the dialog uses to decipher feedback files with
    // that key.
    auto* cipher = new QGridLayout(page.Group(QT_TRANSLATE_NOOP("Folioweaver", "反馈加密")));
    cipher->addWidget(
        page.Check("cbEncryptFeedback",
                   QT_TRANSLATE_NOOP("Folioweaver", "解密通过网络/电子邮件/文件返回的加密数据")),
        0, 0, 1, 2);
    cipher->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "密匙 (最大 56 个字符)")), 1, 0);
    cipher->addWidget(page.Edit("ebEncryptionKey"), 1, 1);
    cipher->addWidget(page.Label(QT_TRANSLATE_NOOP("Folioweaver", "使用这个按钮解密返回的数据.")),
                      2, 0);
    cipher->addWidget(page.Button("Button1", QT_TRANSLATE_NOOP("Folioweaver", "解密")), 2, 1,
                      Qt::AlignLeft);
}

void BuildFoldersPage(QTabWidget& tabs, std::set<std::string>& made) {
    PageBuilder page(tabs, made, "TabSheet2", QT_TRANSLATE_NOOP("Folioweaver", "目录"));
    page.AddToPage(page.Label(QT_TRANSLATE_NOOP(
        "Folioweaver", "Folioweaver 将自动保护来源目录中的主页和子目录中的主页 ")));
    page.AddToPage(page.Label(
        QT_TRANSLATE_NOOP("Folioweaver", "使用下面的按钮添加包含附加的目录(和他的子目录)  ")));
    auto* row = new QHBoxLayout;
    // The list is made directly on the page, not through the table, so `made` never sees it;
    // single selection lets the delete button act on one folder at a time.
    auto* list = new QListWidget(page.Page());
    list->setObjectName(QStringLiteral("DirList"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    row->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(page.Button("bAddDir", QT_TRANSLATE_NOOP("Folioweaver", "添加")));
    buttons->addWidget(page.Button("bDelDir", QT_TRANSLATE_NOOP("Folioweaver", "删除")));
    buttons->addStretch(1);
    row->addLayout(buttons);
    // Stretch 10 against the closing stretch of 1 gives this row ten parts of the page's spare
    // height to the stretch's one.
    page.AddToPage(row, 10);
    // The folder list as text, so that the filer stores it with the other edits.
    QLineEdit* hidden = page.Edit("ebHiddenDirs");
    // Only hidden: the edit still comes from the table as an Edit, so it counts as made and keeps
    // the table check passing.
    hidden->setVisible(false);
}

} // namespace

// A fresh set for each call. After the sixth page every row of the table must be in it; for
// example, a table row "cbX" that no page asks for throws "no place for cbX", after all six tabs
// were already added to `tabs`.
void BuildOptionsPages(QTabWidget& tabs) {
    std::set<std::string> made;
    BuildGeneralPage(tabs, made);
    BuildFunctionsPage(tabs, made);
    BuildAppearancePage(tabs, made);
    BuildMiscellaneousPage(tabs, made);
    BuildFeedbackPage(tabs, made);
    BuildFoldersPage(tabs, made);
    for (const OptionsControl& row : authoring::OptionsControls())
        if (!made.count(row.Name))
            throw std::logic_error(std::string("options dialog: no place for ") + row.Name);
}

} // namespace fw::shell
