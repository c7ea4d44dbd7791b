// The compiler options dialog on its own: its pages and controls, and what the controls do
// to each other while it is open.
#include "ShellTestSupport.h"

#include "authoring/OptionsControls.h"
#include "authoring/OptionsModel.h"
#include "common/TempDir.h"
#include "feedback/FeedbackFile.h"
#include "shell/authoring/CompilerOptionsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fw::shell::test {
namespace {

using authoring::ControlKind;

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestPrompts().Clear();
        dialog.ShowModel(model);
    }
    template <class T> T* Get(const char* name) {
        T* widget = Control<T>(dialog, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* button) { Get<QAbstractButton>(button)->click(); }

    authoring::OptionsModel model;
    CompilerOptionsDialog dialog{nullptr};
};

TEST_F(OptionsDialogTest, EveryControlOfTheTableIsOnItsPageWithItsCaptionAndStartValue) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("编译选项"));
    auto* pages = Get<QTabWidget>("PageControl1");
    const char* tabs[][2] = {{"General", "通用"},  {"Intface", "功能"},   {"Appearance", "外观"},
                             {"Validity", "杂项"}, {"TabSheet1", "反馈"}, {"TabSheet2", "目录"}};
    ASSERT_EQ(pages->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), QLatin1String(tabs[i][0]));
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(tabs[i][1]));
    }

    // Every stored control, of its kind, with its start value.
    for (const authoring::OptionsControl& row : authoring::OptionsControls()) {
        SCOPED_TRACE(row.Name);
        switch (row.Kind) {
        case ControlKind::Edit:
            ASSERT_NE(Control<QLineEdit>(dialog, row.Name), nullptr);
            EXPECT_EQ(Control<QLineEdit>(dialog, row.Name)->text().toStdString(), row.StartText);
            break;
        case ControlKind::CheckBox:
            ASSERT_NE(Control<QCheckBox>(dialog, row.Name), nullptr);
            EXPECT_EQ(Control<QCheckBox>(dialog, row.Name)->isChecked(), row.StartChecked);
            break;
        case ControlKind::RadioButton:
            ASSERT_NE(Control<QRadioButton>(dialog, row.Name), nullptr);
            EXPECT_EQ(Control<QRadioButton>(dialog, row.Name)->isChecked(), row.StartChecked);
            break;
        }
    }
    EXPECT_TRUE(Get<QLineEdit>("ebHiddenDirs")->isHidden());

    // The captions of the boxes, radio buttons and buttons.
    const char* captions[][2] = {
        {"cbCopy", "允许复制"},
        {"cbPrint", "允许打印"},
        {"cbContext", "允许上下文菜单"},
        {"cbViewSource", "允许查看源文件"},
        {"cbHistory", "允许历史纪录"},
        {"cbFavorites", "允许收藏夹"},
        {"cbSearch", "允许搜索"},
        {"cbUserHelp", "允许使用帮助"},
        {"cbOptimizeSearching", "优化搜索功能"},
        {"cbSortSearch", "搜索结果分类"},
        {"cbExternalAccess", "允许外部位置"},
        {"cbStandardHelp", "可用的标准帮助文件"},
        {"cbEmbed", "允许嵌入字体"},
        {"rbNormal", "默认窗口"},
        {"rbMax", "最大化"},
        {"rbClean", "Kiosk 模式"},
        {"rbStartAt", "规定开始的大小为:-"},
        {"rbFix", "规定固定的大小为:-"},
        {"cbAdBar", "地址栏"},
        {"cbCoolBar", "酷栏"},
        {"cbToolbarText", "工具栏文本标签"},
        {"cbStatusBar", "状态栏"},
        {"cbMenu", "菜单"},
        {"cbVscroll", "滚动条"},
        {"cbInlineEmail", "使用在线的邮件数据好于附件."},
        {"cbEncryptFeedback", "解密通过网络/电子邮件/文件返回的加密数据"},
        {"bOutputBrowse", "浏览"},
        {"bOutputClear", "清除"},
        {"bBrowseXlate", "浏览"},
        {"bClearXlate", "清除"},
        {"bBrowseLogo", "浏览"},
        {"bClearLogo", "清除"},
        {"bBrowseIcon", "浏览"},
        {"bClearIcon", "清除"},
        {"bSplashBrowse", "浏览"},
        {"bSplashClear", "清除"},
        {"Button1", "解密"},
        {"bAddDir", "添加"},
        {"bDelDir", "删除"},
        {"OKBtn", "确定"},
        {"CancelBtn", "取消"},
        {"bHelp", "帮助"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Get<QAbstractButton>(name)->text(), QString::fromUtf8(caption)) << name;

    QStringList labels, groups;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels.append(label->text());
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        groups.append(group->title());
    for (const char* text :
         {"槽", "槽大小", "默认目标框架", "帮助文件名", "宽度", "高度", "显示: ", "秒",
          "(只支持 SMTP, 不支持 MAPI. 请查看相关文档.)", "密匙 (最大 56 个字符)",
          "使用这个按钮解密返回的数据.", "Folioweaver 将自动保护来源目录中的主页和子目录中的主页 ",
          "使用下面的按钮添加包含附加的目录(和他的子目录)  "})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    for (const char* title :
         {"输出可执行文件", "读取之前缓冲", "功能", "搜索", "外部位置", "帮助文件说明", "嵌入字体",
          "窗口大小", "现有用户界面", "界面转换文件", "标识 (45 象素高 - 必须包含在被编译的目录里)",
          "图标 (16 色 32*32 象素, 不必包含在被编译的目录中)",
          "启动屏幕 (必须包含在被编译的目录里)", "用于反馈信息的 SMTP 服务器",
          "电子邮件 \"From\" 地址", "SMTP/MAPI 反馈样式", "反馈加密"})
        EXPECT_TRUE(groups.contains(QString::fromUtf8(title))) << title;
}

TEST_F(OptionsDialogTest, ControlsFollowTheControlsTheyDependOn) {
    // No cool bar, no address bar; the address bar may be ticked again, and ticking the
    // cool bar changes nothing else.
    Click("cbCoolBar");
    EXPECT_FALSE(Get<QCheckBox>("cbAdBar")->isChecked());
    Click("cbAdBar");
    EXPECT_TRUE(Get<QCheckBox>("cbAdBar")->isChecked());
    Click("cbAdBar");
    Click("cbCoolBar");
    EXPECT_TRUE(Get<QCheckBox>("cbCoolBar")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("cbAdBar")->isChecked());

    // The key only with encryption on.
    EXPECT_FALSE(Get<QLineEdit>("ebEncryptionKey")->isEnabled());
    Click("cbEncryptFeedback");
    EXPECT_TRUE(Get<QLineEdit>("ebEncryptionKey")->isEnabled());
    Click("cbEncryptFeedback");
    EXPECT_FALSE(Get<QLineEdit>("ebEncryptionKey")->isEnabled());

    // The size edits and their captions only for a start or fixed size.
    const std::pair<const char*, bool> sizes[] = {{"rbMax", false},
                                                  {"rbFix", true},
                                                  {"rbClean", false},
                                                  {"rbStartAt", true},
                                                  {"rbNormal", false}};
    for (const auto& [radio, sized] : sizes) {
        Click(radio);
        for (const char* name : {"Wide", "High", "lWide", "lHigh"})
            EXPECT_EQ(Get<QWidget>(name)->isEnabled(), sized) << radio << " " << name;
    }

    // Fonts: a warning when ticked, nothing when cleared.
    Click("cbEmbed");
    ASSERT_EQ(TestPrompts().messages.size(), 1);
    EXPECT_TRUE(TestPrompts().messages[0].contains(QStringLiteral("Microsoft WEFT")));
    Click("cbEmbed");
    EXPECT_EQ(TestPrompts().messages.size(), 1);
}

TEST_F(OptionsDialogTest, TheFolderListTakesEachFolderOnceAndDeletesTheSelectedOne) {
    auto* list = Get<QListWidget>("DirList");
    TestPrompts().fileAnswers = {"/books/Zeta", "/books/alpha", "/BOOKS/ZETA", ""};
    for (int i = 0; i < 4; ++i)
        Click("bAddDir");
    EXPECT_EQ(TestPrompts().messages.count(QStringLiteral("在编译文件中包含另外的目录")), 4);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("/books/alpha"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("/books/Zeta"));

    EXPECT_FALSE(Get<QPushButton>("bDelDir")->isEnabled());
    list->setCurrentRow(1);
    EXPECT_TRUE(Get<QPushButton>("bDelDir")->isEnabled());
    Click("bDelDir");
    ASSERT_EQ(list->count(), 1);
    EXPECT_FALSE(Get<QPushButton>("bDelDir")->isEnabled());

    // The list is the model's only with OK (StoreInto), as text of the hidden edit.
    EXPECT_TRUE(model.DirList().empty());
    dialog.StoreInto(model);
    EXPECT_EQ(model.DirList(), std::vector<std::string>{"/books/alpha"});
    EXPECT_EQ(model.Text("ebHiddenDirs"), "/books/alpha\r\n");
}

TEST_F(OptionsDialogTest, BrowseClearAndTheIconPreview) {
    fw::test::TempDir dir;
    const QString icon = QString::fromStdString(dir / "book.ico");
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(icon, "ICO"));
    const std::string notIcon = dir / "not.ico";
    fw::test::WriteFile(notIcon, "no picture");

    auto* preview = Get<QLabel>("IconImage");
    TestPrompts().fileAnswers = {icon};
    Click("bBrowseIcon");
    EXPECT_EQ(Get<QLineEdit>("ebIcon")->text(), icon);
    EXPECT_FALSE(preview->pixmap().isNull());
    EXPECT_TRUE(TestPrompts().messages.contains(QStringLiteral("选择图标")));
    Click("bClearIcon");
    EXPECT_TRUE(Get<QLineEdit>("ebIcon")->text().isEmpty());
    EXPECT_TRUE(preview->pixmap().isNull());

    // An icon that cannot be read is told; its path stays.
    TestPrompts().fileAnswers = {QString::fromStdString(notIcon)};
    Click("bBrowseIcon");
    EXPECT_TRUE(TestPrompts().messages.contains(QStringLiteral("不能访问图标")));
    EXPECT_EQ(Get<QLineEdit>("ebIcon")->text().toStdString(), notIcon);
    EXPECT_TRUE(preview->pixmap().isNull());

    // Each browse button fills its edit; a cancelled chooser leaves it; clear empties it.
    const char* files[][4] = {
        {"bOutputBrowse", "bOutputClear", "ebOutputFile", "输出可执行文件名"},
        {"bBrowseLogo", "bClearLogo", "ebLogo", "选择标识图"},
        {"bBrowseXlate", "bClearXlate", "ebTranslationFile", "选择转化的文件"},
        {"bSplashBrowse", "bSplashClear", "ebSplashScreen", "选择启动画面位图"},
    };
    for (const auto& [browse, clear, edit, title] : files) {
        SCOPED_TRACE(browse);
        TestPrompts().messages.clear();
        TestPrompts().fileAnswers = {"/site/chosen", ""};
        Click(browse);
        EXPECT_EQ(TestPrompts().messages, QStringList{QString::fromUtf8(title)});
        EXPECT_EQ(Get<QLineEdit>(edit)->text(), QStringLiteral("/site/chosen"));
        Click(browse);
        EXPECT_EQ(Get<QLineEdit>(edit)->text(), QStringLiteral("/site/chosen"));
        Click(clear);
        EXPECT_TRUE(Get<QLineEdit>(edit)->text().isEmpty());
    }
}

TEST_F(OptionsDialogTest, TheKeyHoldsAtMost56BytesAndTheDecryptButtonUsesIt) {
    auto* key = Get<QLineEdit>("ebEncryptionKey");
    key->setEnabled(true);
    key->setFocus();
    key->insert(QString(60, 'k'));
    EXPECT_EQ(key->text().size(), 56);
    // Typed one by one, letters of three UTF-8 bytes each stop at 18 (54 bytes).
    key->clear();
    for (int i = 0; i < 30; ++i)
        key->insert(QString(QChar(0x5BC6)));
    EXPECT_EQ(key->text().size(), 18);

    // A feedback file enciphered with the key in the dialog is deciphered beside itself.
    fw::test::TempDir dir;
    const std::string plain = "name=Ann\r\nPresentationFileName=book\r\n";
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    feedback::EncipherFeedback(bytes, "secret key");
    fw::test::WriteFile(dir / "a.fwe", std::string(bytes.begin(), bytes.end()));
    key->setText(QStringLiteral("secret key"));
    TestPrompts().fileAnswers = {QString::fromStdString(dir / "a.fwe")};
    Click("Button1");
    std::ifstream in(dir / "a.fwd", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), plain);
    EXPECT_TRUE(
        TestPrompts().messages.contains(QString::fromStdString(feedback::DecipheredMessage(1))));

    // An empty key is refused before any file is touched.
    key->clear();
    TestPrompts().fileAnswers = {QString::fromStdString(dir / "a.fwe")};
    Click("Button1");
    ASSERT_EQ(TestPrompts().errors.size(), 1);
    EXPECT_TRUE(TestPrompts().errors[0].contains(QStringLiteral("56")));
}

TEST_F(OptionsDialogTest, TheHelpButtonAsksForThePageOnTop) {
    QSignalSpy help(&dialog, &CompilerOptionsDialog::HelpRequested);
    auto* pages = Get<QTabWidget>("PageControl1");
    const char* files[] = {"general.htm",  "function.htm", "appearan.htm",
                           "branding.htm", "feedback.htm", "director.htm"};
    for (int i = 0; i < 6; ++i) {
        pages->setCurrentIndex(i);
        Click("bHelp");
        ASSERT_EQ(help.size(), i + 1);
        EXPECT_EQ(help.at(i).at(0).toString(), QLatin1String(files[i]));
    }
    // Showing a page's settings starts on the first page again.
    dialog.ShowModel(model);
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_F(OptionsDialogTest, ShowAndStoreCarryEveryKindOfValue) {
    model.SetText("ebOutputFile", "/out/book");
    model.SetChecked("rbFix", true);
    model.SetText("Wide", "640");
    model.SetState("cbCopy", authoring::CheckBoxState::cbGrayed);
    model.SetChecked("cbSearch", false);
    model.SetText("ebHiddenDirs", "/x/one\r\n/x/two\r\n");
    model.LoadDirList();
    const authoring::ControlStates shown = model.States();

    dialog.ShowModel(model);
    EXPECT_TRUE(Get<QRadioButton>("rbFix")->isChecked());
    EXPECT_FALSE(Get<QRadioButton>("rbNormal")->isChecked());
    EXPECT_TRUE(Get<QWidget>("Wide")->isEnabled());
    EXPECT_EQ(Get<QCheckBox>("cbCopy")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Get<QListWidget>("DirList")->count(), 2);

    authoring::OptionsModel stored;
    dialog.StoreInto(stored);
    EXPECT_EQ(stored.States(), shown);
    EXPECT_EQ(stored.DirList(), model.DirList());

    // A page whose stored group has no selection shows none and stores none.
    model.SetChecked("rbFix", false);
    dialog.ShowModel(model);
    for (const char* radio : {"rbNormal", "rbMax", "rbClean", "rbStartAt", "rbFix"})
        EXPECT_FALSE(Get<QRadioButton>(radio)->isChecked()) << radio;
    dialog.StoreInto(stored);
    EXPECT_EQ(stored.States().at("rbFix"), "False");
    EXPECT_EQ(stored.States().at("rbNormal"), "False");
}

} // namespace
} // namespace fw::shell::test
