// Accessible names: every control a reader can reach in every window and dialog has a name
// and a description in the interface's language, the menus have mnemonics, and the names
// worked out for controls follow their texts without overwriting a name a part set.
#include "PageTestSupport.h"
#include "ShellTestSupport.h"

#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "shell/MainWindow.h"
#include "shell/language/AccessibleNames.h"
#include "shell/language/InterfaceLanguage.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fw::shell::test {
namespace {

bool HasChinese(const QString& text) {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// Whether the reader can reach `widget` with the keyboard (and so must hear its name).
bool Reachable(const QWidget* widget) {
    if (widget->focusPolicy() & Qt::TabFocus) return true;
    return qobject_cast<const QMenu*>(widget) || widget->isWindow();
}

bool InsideBrowser(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (up->inherits("QWebEngineView")) return true;
    return false;
}

// "class objectName: what is missing" for each reachable control of `window` without a
// name or description; every name also checked for the interface's language.
QStringList Unnamed(QWidget& window, bool english) {
    QStringList faults;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        // A control kept hidden (a value the dialog stores as text) is never reached.
        if (!Reachable(widget) || InsideBrowser(widget) || widget->isHidden()) continue;
        const QString who =
            QString::fromLatin1(widget->metaObject()->className()) + ' ' + widget->objectName() +
            " (in " +
            (widget->parentWidget() ? widget->parentWidget()->objectName() : QStringLiteral("-")) +
            ")";
        const QString name = AccessibleName(widget);
        if (name.isEmpty()) faults.append(who + ": no name");
        if (AccessibleDescription(widget).isEmpty()) faults.append(who + ": no description");
        // English names are free of Chinese but for the eBook's own words (its title).
        if (english && HasChinese(name) && !widget->isWindow())
            faults.append(who + ": Chinese name " + name);
    }
    return faults;
}

// Every named item of every menu of the window has a caption with a mnemonic.
QStringList ItemsWithoutMnemonic(QWidget& window) {
    QStringList faults;
    for (QMenu* menu : window.findChildren<QMenu*>())
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->objectName().isEmpty()) continue;
            if (!action->text().contains(QRegularExpression(QStringLiteral("&[^&]"))))
                faults.append(action->objectName() + " \"" + action->text() + '"');
        }
    return faults;
}

// The interface's language for one test: English installed as the program does at start,
// or the Chinese of the program's own texts.
class Language {
public:
    explicit Language(bool english) {
        loaded_ = english ? LoadEnglishInterface(translator_) : LoadChineseInterface(translator_);
        QCoreApplication::installTranslator(&translator_);
    }
    ~Language() { QCoreApplication::removeTranslator(&translator_); }
    bool Loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

// Answers the next modal dialog by showing it (as the program does) and checking it.
void CheckNextDialog(bool english, QStringList& faults) {
    TestPrompts().dialogAnswers.push_back([english, &faults](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        for (const QString& fault : Unnamed(dialog, english))
            faults.append(dialog.objectName() + ": " + fault);
        dialog.hide();
        return int(QDialog::Rejected);
    });
}

class AccessibleNamesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }
    bool English() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, AccessibleNamesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

TEST_P(AccessibleNamesTest, EveryControlOfTheReaderWindowAndItsDialogsIsNamed) {
    Language language(English());
    ASSERT_TRUE(language.Loaded());
    auto form = OpenPages({{"/src/site/index.htm", "<title>Home</title><h1>Home</h1>"},
                           {"/src/site/two.htm", "<title>Two</title>two"}},
                          "Home", {}, "accessible");
    // The bars and panes a reader opens, and a search with its result tab.
    for (const char* command : {"mFind", "mBarHistory", "mBarFavorites", "mBarSearch"}) {
        Item(*form, command)->trigger();
        QCoreApplication::processEvents();
    }
    auto* words = Control<QLineEdit>(*form, "ebSearch");
    ASSERT_NE(words, nullptr);
    words->setText(QStringLiteral("two"));
    Control<QToolButton>(*form, "bStartSearch")->click();
    auto* results = Control<QTabWidget>(*form, "sPC");
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(WaitFor([&] { return results->count() > 0; }));
    // A control without a caption speaks the interface's language too.
    EXPECT_EQ(HasChinese(AccessibleName(words)), !English()) << AccessibleName(words).toStdString();
    EXPECT_EQ(HasChinese(AccessibleDescription(words)), !English());
    QStringList faults = Unnamed(*form, English());
    for (QMenu* menu : form->findChildren<QMenu*>())
        faults += Unnamed(*menu, English());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_TRUE(ItemsWithoutMnemonic(*form).isEmpty())
        << ItemsWithoutMnemonic(*form).join('\n').toStdString();

    QStringList dialogFaults;
    for (const char* command : {"mOptions", "mAbout", "mSource"}) {
        CheckNextDialog(English(), dialogFaults);
        Item(*form, command)->trigger();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(dialogFaults.isEmpty()) << dialogFaults.join('\n').toStdString();
    EXPECT_TRUE(TestPrompts().dialogs.contains(QStringLiteral("TfBrowserOptions")))
        << TestPrompts().dialogs.join(' ').toStdString();
    form->close();
}

TEST_P(AccessibleNamesTest, EveryControlOfTheAuthoringWindowAndTheCompilerOptionsIsNamed) {
    Language language(English());
    ASSERT_TRUE(language.Loaded());
    const std::string root = TestFolder() + "/accessible-authoring";
    std::filesystem::create_directories(root + "/site");
    std::ofstream(root + "/program") << "driver stand-in\n";
    std::ofstream(root + "/site/index.htm") << "<title>Site Home</title>home";
    auto form = std::make_unique<MainWindow>(
        root + "/program", QStringList{QString::fromStdString(root + "/site/index.htm")});
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->Shown(); }, 60000));
    QStringList faults = Unnamed(*form, English());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_TRUE(ItemsWithoutMnemonic(*form).isEmpty())
        << ItemsWithoutMnemonic(*form).join('\n').toStdString();

    QStringList dialogFaults;
    CheckNextDialog(English(), dialogFaults);
    Item(*form, "mCompilerOptions")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(TestPrompts().dialogs, QStringList{"fOptions"});
    EXPECT_TRUE(dialogFaults.isEmpty()) << dialogFaults.join('\n').toStdString();
    form->close();
}

// A name worked out here follows the text it came from; a name a part set stays its own.
TEST(AccessibleNames, DerivedNamesFollowTheirTextsAndOwnNamesStay) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Window"));
    auto* tipped = new QToolButton(&window);
    tipped->setToolTip(QStringLiteral("Go <b>back</b>"));
    auto* own = new QLineEdit(&window);
    own->setAccessibleName(QStringLiteral("Own name"));
    auto* bare = new QLineEdit(&window);
    bare->setPlaceholderText(QStringLiteral("Type here"));
    NameControls(&window);
    EXPECT_EQ(AccessibleName(tipped), QStringLiteral("Go back"));
    EXPECT_EQ(AccessibleName(own), QStringLiteral("Own name"));
    EXPECT_EQ(AccessibleDescription(own), QStringLiteral("Own name"));
    EXPECT_EQ(AccessibleName(bare), QStringLiteral("Type here"));

    tipped->setToolTip(QStringLiteral("Forward"));
    bare->setPlaceholderText(QStringLiteral("Words"));
    own->setAccessibleDescription(QStringLiteral("Own description"));
    NameControls(&window);
    EXPECT_EQ(AccessibleName(tipped), QStringLiteral("Forward"));
    EXPECT_EQ(AccessibleName(bare), QStringLiteral("Words"));
    EXPECT_EQ(AccessibleDescription(own), QStringLiteral("Own description"));
    EXPECT_EQ(AccessibleName(&window), QStringLiteral("Window"));
}

// Tab goes from the explorer bar to the find bar to the page, and back round.
TEST(FocusOrder, TabGoesFromTheExplorerBarToTheFindBarToThePage) {
    UseFreshRegistry();
    auto form = OpenPages({{"/src/site/index.htm", "<title>Home</title><h1>Home</h1>"}}, "Home", {},
                          "focus-order");
    for (const char* command : {"mFind", "mBarSearch"})
        Item(*form, command)->trigger();
    QCoreApplication::processEvents();
    // The part each stop of the Tab key lies in, each part once in the order met.
    QStringList parts;
    QWidget* widget = form.get();
    for (int i = 0; i < 500; ++i) {
        widget = widget->nextInFocusChain();
        if (widget == form.get()) break;
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() || !widget->isEnabled())
            continue;
        QString part = QStringLiteral("other");
        for (const char* name : {"LeftHost", "FindBar", "WebBrowser1"})
            if (QWidget* holder = Control(*form, name); holder && holder->isAncestorOf(widget))
                part = QString::fromLatin1(name);
        if (parts.isEmpty() || parts.last() != part) parts.append(part);
    }
    EXPECT_EQ(parts.join(' ').toStdString(), "LeftHost FindBar WebBrowser1");
    form->close();
}

// An eBook's translation that renames a control is what the reader hears too.
TEST(AccessibleNames, AnEBooksTranslationRenamesWhatTheReaderHears) {
    UseFreshRegistry();
    const std::string translation = "[Searching]\r\nStartSearch=Suchen\r\n"
                                    "[Menu]\r\nFile=&Datei\r\n";
    TestEBookSpec spec;
    spec.files = {{"/src/site/index.htm", "<title>Home</title>home"}};
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.id = NextEBookId();
    compress::ItemCoder().CompressBytes(
        std::span(reinterpret_cast<const uint8_t*>(translation.data()), translation.size()),
        spec.translation, compress::kMethodLh5);
    const std::string path = TestFolder() + "/accessible-translated.ebook";
    WriteTestEBook(path, spec);
    MainWindow form(path, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_EQ(AccessibleName(Control(form, "bStartSearch")), QStringLiteral("Suchen"));
    EXPECT_EQ(AccessibleName(Control(form, "mFile")), QStringLiteral("Datei"));
    form.close();
}

// Every stop of the Tab key outside the page shows that it has the focus (the page draws
// its own focus ring round a link).
TEST(FocusOrder, EveryStopShowsTheFocus) {
    UseFreshRegistry();
    auto form = OpenPages({{"/src/site/index.htm", "<title>Home</title><h1>Home</h1>"},
                           {"/src/site/two.htm", "<title>Two</title>two"}},
                          "Home", {}, "focus-shown");
    for (const char* command : {"mFind", "mBarSearch"})
        Item(*form, command)->trigger();
    Control<QLineEdit>(*form, "ebSearch")->setText(QStringLiteral("two"));
    Control<QToolButton>(*form, "bStartSearch")->click();
    auto* results = Control<QTabWidget>(*form, "sPC");
    ASSERT_TRUE(WaitFor([&] { return results->count() > 0; }));
    ASSERT_TRUE(WaitFor([&] { return !Control(*form, "bSearchStop")->isEnabled(); }));
    form->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return form->isActiveWindow(); }));
    QStringList unseen;
    int stops = 0;
    QWidget* page = Control(*form, "WebBrowser1");
    QWidget* widget = form.get();
    for (int i = 0; i < 500; ++i) {
        widget = widget->nextInFocusChain();
        if (widget == form.get()) break;
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() ||
            !widget->isEnabled() || page->isAncestorOf(widget))
            continue;
        page->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        const QImage without = widget->grab().toImage();
        widget->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage with = widget->grab().toImage();
        ++stops;
        if (with == without)
            unseen.append(QString::fromLatin1(widget->metaObject()->className()) + ' ' +
                          widget->objectName());
    }
    EXPECT_GE(stops, 8); // the search page's buttons, words, scope, results; the find bar's
    EXPECT_TRUE(unseen.isEmpty()) << unseen.join('\n').toStdString();
    form->close();
}

} // namespace
} // namespace fw::shell::test
