// The interface's language: the design's Chinese for Chinese and C/POSIX locales, English
// (the program's translation) for every other, and an eBook's translation file on top.
#include "ShellTestSupport.h"

#include "authoring/Driver.h"
#include "authoring/EBookWriter.h"
#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "reader/HelpCommands.h"
#include "shell/MainWindow.h"
#include "shell/language/InterfaceLanguage.h"
#include "shell/language/PlainTexts.h"
#include "shell/language/ShellText.h"
#include "shell/model/CommandTable.h"
#include "shell/model/PresentedBook.h"
#include "shell/window/CoolBar.h"

#include <QFontMetrics>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace fw::shell::test {
namespace {

// The file's Chinese literals are UTF-8 source text.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// True for any character of the Han script. The expression is static so it is compiled only once.
bool HasChinese(const QString& text) {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// The English interface installed for one test, as the program installs it at start.
class EnglishInstalled {
public:
    // Loads the English translation, then installs the translator even if loading failed. Loaded()
    // lets a test stop early instead.
    EnglishInstalled() {
        loaded_ = LoadEnglishInterface(translator_);
        QCoreApplication::installTranslator(&translator_);
    }
    // Removes the translator again, so no later test reads in English because of this one.
    ~EnglishInstalled() { QCoreApplication::removeTranslator(&translator_); }
    bool Loaded() const { return loaded_; }
    const QTranslator& Translator() const { return translator_; }

private:
    // Installed by address, so it must live as long as the installation; being a QObject, it also
    // makes the class non-copyable.
    QTranslator translator_;
    bool loaded_ = false;
};

// Sets an environment variable for one scope (unset when `value` is null).
class ScopedVariable {
public:
    // The old value is copied into a string before setenv or unsetenv runs, because the pointer
    // returned by getenv may not survive those calls.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores the variable as it was, including leaving it unset.
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not owned: the name must outlive the object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

// Writes an eBook directly in TestFolder. Only a non-empty translation is LH5-compressed into
// spec.translation; an empty one leaves the eBook without a translation.
std::string WriteEBook(const std::string& name, const std::string& translation) {
    TestEBookSpec spec;
    spec.files = {{"/src/site/index.htm", "<title>Home</title>home"}};
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.id = NextEBookId();
    if (!translation.empty())
        compress::ItemCoder().CompressBytes(
            std::span(reinterpret_cast<const uint8_t*>(translation.data()), translation.size()),
            spec.translation, compress::kMethodLh5);
    const std::string path = TestFolder() + "/" + name;
    WriteTestEBook(path, spec);
    return path;
}

// Codeset and modifier suffixes do not matter ("zh_HK.Big5@x" is Chinese). An empty locale counts
// as C. "zu" and the word "Chinese" are not a zh language code.
TEST(InterfaceLanguageTest, ChineseAndCLocalesKeepTheBuiltInChineseEveryOtherGetsEnglish) {
    struct Case {
        const char* locale;
        bool chinese;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", true},
        {"zh_TW", true},
        {"zh", true},
        {"zh_HK.Big5@x", true},
        {"C", true},
        {"C.UTF-8", true},
        {"POSIX", true},
        {"", true},
        {"en_US.UTF-8", false},
        {"de_DE", false},
        {"fr", false},
        {"zu_ZA", false},
        {"en_GB@euro", false},
        {"ja_JP.eucJP", false},
        {"Chinese", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepsBuiltInChinese(c.locale), c.chinese) << '"' << c.locale << '"';
}

TEST(InterfaceLanguageTest, TheMessagesLocaleIsLcAllThenLcMessagesThenLang) {
    // All three variables are unset for the test and restored at its end, so the later setenv
    // calls cannot leak.
    ScopedVariable all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    // With none set, the locale falls back to "C".
    EXPECT_EQ(MessagesLocale(), "C");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(MessagesLocale(), "de_DE.UTF-8");
    setenv("LC_MESSAGES", "zh_CN.UTF-8", 1);
    EXPECT_EQ(MessagesLocale(), "zh_CN.UTF-8");
    setenv("LC_ALL", "", 1); // set but empty: not a choice
    EXPECT_EQ(MessagesLocale(), "zh_CN.UTF-8");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(MessagesLocale(), "C");
}

// For each LANG, both a design text (Chinese in the source) and one of the program's own texts
// (English in the source) are checked.
TEST(InterfaceLanguageTest, TheProgramInstallsEnglishOnlyForLocalesThatAreNotChineseOrC) {
    ScopedVariable all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    // A design text, and one of the program's own texts (English in the source).
    const char* const designText = "文件(&F)";
    const char* const ownText = "Settings not saved: %1";
    // Without English, the design text stays as written and the program's own text comes out in
    // Chinese.
    const QString chineseDesign = Utf8(designText), chineseOwn = Utf8("设置未保存: %1");
    struct Case {
        const char* lang;
        bool english;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", false}, {"zh_TW", false},      {"C.UTF-8", false},
        {nullptr, false},       {"en_US.UTF-8", true}, {"de_DE.UTF-8", true},
    };
    for (const Case& c : cases) {
        const char* shown = c.lang ? c.lang : "(none)";
        if (c.lang)
            setenv("LANG", c.lang, 1);
        else
            unsetenv("LANG");
        // The returned flag tells whether English was installed.
        EXPECT_EQ(InstallInterfaceLanguage(*QCoreApplication::instance()), c.english) << shown;
        EXPECT_EQ(Folioweaver::tr(designText), c.english ? "&File" : chineseDesign) << shown;
        EXPECT_EQ(Folioweaver::tr(ownText), c.english ? QString(ownText) : chineseOwn) << shown;
        // A translator, once deleted, is no longer installed.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(
            QString(), Qt::FindDirectChildrenOnly));
    }
}

TEST(InterfaceLanguageTest, EveryCaptionOfTheCommandTableHasAnEnglishTranslation) {
    EnglishInstalled english;
    ASSERT_TRUE(english.Loaded());
    for (const CommandRow& row : CommandTable()) {
        // Rows without a caption have nothing to translate.
        if (row.caption.empty()) continue;
        const std::string caption(row.caption);
        // Asks this translator alone, in the "Folioweaver" context; an empty result means it has
        // no entry.
        const QString translated = english.Translator().translate("Folioweaver", caption.c_str());
        EXPECT_FALSE(translated.isEmpty()) << row.name;
        EXPECT_FALSE(HasChinese(translated)) << row.name;
        // The access key survives translation.
        EXPECT_EQ(translated.contains('&'), caption.find('&') != std::string::npos) << row.name;
    }
}

TEST(InterfaceLanguageTest, ThePlainLayersTextsAreShownInTheInterfacesLanguage) {
    const std::string warning = std::string(authoring::kInvalidIconMessage) + " (a.ico: 9 bytes)";
    const QString other = Utf8("ebook.exe: 没有这个文件");
    // Without the translation: as they are.
    EXPECT_EQ(PlainText(authoring::kNoOutputFileMessage), Utf8(authoring::kNoOutputFileMessage));
    // A marked message followed by extra text: without a translation, the whole text comes back as
    // it is.
    EXPECT_EQ(PlainText(warning), QString::fromStdString(warning));

    EnglishInstalled english;
    ASSERT_TRUE(english.Loaded());
    EXPECT_EQ(PlainText(authoring::kNoOutputFileMessage), "An output file name must be given");
    // With English, the marked part is translated and the appended detail is kept as written.
    EXPECT_EQ(PlainText(warning),
              "Invalid icon: it must be a 16-colour icon of 766 bytes (a.ico: 9 bytes)");
    EXPECT_EQ(PlainText(reader::AboutVersionLine()),
              QString::fromStdString("Folioweaver 2000 " + std::string(reader::ProgramVersion())));
    EXPECT_EQ(PlainText(other.toStdString()), other); // not a marked text: unchanged
}

TEST(InterfaceLanguageTest, WithEnglishInstalledTheMenusAndToolButtonsReadInEnglish) {
    // A fresh registry, so no interface state saved by an earlier test changes what the window
    // shows.
    UseFreshRegistry();
    EnglishInstalled english;
    ASSERT_TRUE(english.Loaded());
    MainWindow form(WriteEBook("english.ebook", {}), QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));

    EXPECT_EQ(Control<QMenu>(form, "mFile")->title(), "&File");
    EXPECT_EQ(Item(form, "mBack")->text(), "&Back");
    EXPECT_EQ(Item(form, "mPrint")->text(), "&Print...");
    EXPECT_EQ(Item(form, "mpLargest")->text(), "Lar&gest");
    EXPECT_EQ(Control<QToolButton>(form, "bBack")->text(), "Back");
    EXPECT_EQ(Control<QToolButton>(form, "bHistory")->toolTip(), "History");
    // Every menu title and every item text in the window is checked, not just the few named above.
    for (const QMenu* menu : form.findChildren<QMenu*>()) {
        EXPECT_FALSE(HasChinese(menu->title())) << menu->objectName().toStdString();
        for (const QAction* item : menu->actions())
            EXPECT_FALSE(HasChinese(item->text())) << item->objectName().toStdString();
    }
    // Only the buttons of the cool bar, whose captions sit under their icons.
    for (const QToolButton* button : form.findChild<CoolBar*>()->findChildren<QToolButton*>()) {
        EXPECT_FALSE(HasChinese(button->text())) << button->objectName().toStdString();
        // The caption shows whole under the icon (the button's frame takes two pixels a side);
        // a longer one is elided.
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()),
                  button->width() - 4)
            << button->objectName().toStdString();
    }
}

TEST(InterfaceLanguageTest, AnEBooksTranslationFileWinsOverTheEnglishInterface) {
    UseFreshRegistry();
    EnglishInstalled english;
    ASSERT_TRUE(english.Loaded());
    // The eBook's translation file uses [ToolBar] and [Menu] sections with CRLF line ends, and
    // names only Print and File.
    MainWindow form(WriteEBook("own-words.ebook", "[ToolBar]\r\nPrint=Druck\r\n"
                                                  "[Menu]\r\nFile=&Datei\r\n"),
                    QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    auto* print = Control<QToolButton>(form, "bPrint");
    EXPECT_EQ(print->text(), "Druck");
    EXPECT_EQ(Control<QMenu>(form, "mFile")->title(), "&Datei");
    // A name the eBook's file leaves out falls back to the installed English.
    EXPECT_EQ(Control<QToolButton>(form, "bBack")->text(), "Back"); // not named: English

    // Another eBook without a translation shows the English interface again.
    const std::string plain = WriteEBook("plain.ebook", {});
    // Answers the open dialog that the next command shows.
    TestPrompts().fileAnswers = {QString::fromStdString(plain)};
    Item(form, "mOpenEBook")->trigger();
    // ASSERT, so the checks below only run once the window has switched eBooks.
    ASSERT_EQ(form.Book().EBookPath(), plain);
    // The same button object is reused after the switch; its text is reset to English.
    EXPECT_EQ(print->text(), "Print");
    EXPECT_EQ(Control<QMenu>(form, "mFile")->title(), "&File");
}

// No English is installed, and the window is never shown: the captions already hold the design's
// Chinese once it is constructed.
TEST(InterfaceLanguageTest, WithoutTheTranslationTheWindowKeepsTheDesignsChinese) {
    UseFreshRegistry();
    MainWindow form(WriteEBook("chinese.ebook", {}), QStringList());
    EXPECT_EQ(Control<QMenu>(form, "mFile")->title(), Utf8("文件(&F)"));
    EXPECT_EQ(Item(form, "mBack")->text(), Utf8("后退(&B)"));
    EXPECT_EQ(Control<QToolButton>(form, "bBack")->text(), Utf8("后退"));
}

} // namespace
} // namespace fw::shell::test
