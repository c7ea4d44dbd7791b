// The viewing commands of the window on real pages: find in the page, the font sizes and
// their restoring, view source, the page's context menu, back and forward keys.
#include "PageTestSupport.h"

#include "core/Registry.h"
#include "shell/browsing/FontSizes.h"
#include "shell/browsing/PageContextMenu.h"
#include "shell/dialogs/FindBar.h"
#include "shell/dialogs/SourceViewer.h"
#include "shell/model/PresentedBook.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

class ViewingCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }
};

// Typing searches, next and previous move through the matches, the count says where the
// reader is, Esc closes the bar.
TEST_F(ViewingCommandsTest, FindBarCountsMatches) {
    auto form = OpenPages(
        {{"/src/site/index.htm",
          "<title>Find</title><p>apple one</p><p>pear</p><p>apple two</p><p>Apple three</p>"}},
        "Find");
    auto* bar = Control<FindBar>(*form, "FindBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHidden());
    Item(*form, "mFind")->trigger();
    EXPECT_TRUE(bar->isVisible());
    auto* text = Control<QLineEdit>(*form, "ebFind");
    EXPECT_TRUE(text->hasFocus());

    text->setText(QStringLiteral("apple"));
    ASSERT_TRUE(WaitFor([&] { return bar->Matches() == 3 && bar->ActiveMatch() == 1; }))
        << bar->Matches();
    EXPECT_EQ(Control<QLabel>(*form, "lFindCount")->text(), QStringLiteral("1/3"));
    Control<QToolButton>(*form, "bFindNext")->click();
    EXPECT_TRUE(WaitFor([&] { return bar->ActiveMatch() == 2; }));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(text, &enter);
    EXPECT_TRUE(WaitFor([&] { return bar->ActiveMatch() == 3; }));
    Control<QToolButton>(*form, "bFindPrevious")->click();
    EXPECT_TRUE(WaitFor([&] { return bar->ActiveMatch() == 2; }));

    text->setText(QStringLiteral("plum"));
    EXPECT_TRUE(WaitFor([&] { return bar->Matches() == 0; }));
    EXPECT_EQ(Control<QLabel>(*form, "lFindCount")->text(), QStringLiteral("0/0"));

    // Esc in the bar closes it (and does not stop the page).
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(text, &esc);
    EXPECT_TRUE(bar->isHidden());
    // Ctrl+F in the page opens it again.
    PressKey(Browser(*form), Qt::Key_F, Qt::ControlModifier, QStringLiteral("f"));
    EXPECT_TRUE(WaitFor([&] { return bar->isVisible(); }));
}

// The window's keys work while the page has the focus (after a click in it, where the
// reader's keys go nearly always), delivered as the system delivers them: shortcuts are
// looked for before the page sees the key.
TEST_F(ViewingCommandsTest, WindowKeysWorkWhileThePageHasTheFocus) {
    OptionsRecord options;
    options.AllowPrint = true;
    auto form =
        OpenPages({{"/src/site/index.htm", "<title>One</title><p id=p>text of one</p><a id=two "
                                           "href=two.htm>two</a><div style='height:3000px'></div>"},
                   {"/src/site/two.htm", "<title>Two</title><p id=p>two</p>"}},
                  "One", options);
    BrowserView* browser = Browser(*form);
    auto* bar = Control<FindBar>(*form, "FindBar");
    const auto clickInPage = [&] {
        std::optional<QPointF> at = ElementPoint(browser, "p");
        ASSERT_TRUE(at);
        ClickAt(browser, *at);
        // A click the system delivers gives the page's widget the focus.
        InputTarget(browser)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(WaitFor([&] { return InputTarget(browser)->hasFocus(); }));
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    };
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> done;
    } cases[] = {
        {"Ctrl+F opens the find bar", Qt::Key_F, Qt::ControlModifier,
         [&] { return bar->isVisible() && Control<QLineEdit>(*form, "ebFind")->hasFocus(); }},
        {"Ctrl+P prints", Qt::Key_P, Qt::ControlModifier,
         [&] { return TestPrompts().printDialogs == 1; }},
        {"Ctrl++ makes the font larger", Qt::Key_Plus, Qt::ControlModifier,
         [&] { return form->Fonts().Level() == 3; }},
        {"Ctrl+- makes it smaller again", Qt::Key_Minus, Qt::ControlModifier,
         [&] { return form->Fonts().Level() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->Close();
        clickInPage();
        key(c.key, c.modifiers);
        EXPECT_TRUE(WaitFor(c.done, 10000));
    }
    // Back and forward, from the page.
    browser->NavigatePage("/src/site/two.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Two"; }));
    clickInPage();
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "One"; }));
    clickInPage();
    key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Two"; }));
}

// The status line names the link under the mouse below the source folder, and forgets it
// when the mouse leaves the page.
TEST_F(ViewingCommandsTest, TheStatusLineNamesTheLinkUnderTheMouseWhileItIsThere) {
    auto form =
        OpenPages({{"/src/site/index.htm", "<title>One</title><a id=l href='docs/two.htm#part' "
                                           "style='display:block;padding:20px'>two</a>"},
                   {"/src/site/docs/two.htm", "<title>Two</title>"}},
                  "One");
    BrowserView* browser = Browser(*form);
    auto* status = Control<QLabel>(*form, "StatusPanel0");
    std::optional<QPointF> at = ElementPoint(browser, "l");
    ASSERT_TRUE(at);
    QWidget* target = InputTarget(browser);
    const QPointF over = *at + QPointF(10, 10);
    QMouseEvent move(QEvent::MouseMove, over, target->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    EXPECT_TRUE(WaitFor([&] { return status->text() == "Internal:docs/two.htm#part"; }))
        << status->text().toStdString();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(browser, &leave);
    EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
}

// The five levels zoom the page; the level chosen is the level of the next start of the
// same eBook.
TEST_F(ViewingCommandsTest, FontLevelIsRestoredAtTheNextStart) {
    TestEBookSpec spec;
    spec.files = {{"/src/site/index.htm", "<title>Fonts</title><p>text</p>"}};
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.id = NextEBookId();
    const std::string path = TestFolder() + "/fonts.ebook";
    WriteTestEBook(path, spec);
    const auto zoom = [](MainWindow& form) { return Browser(form)->page()->zoomFactor(); };
    {
        MainWindow form(path, QStringList());
        form.show();
        ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Fonts"; }, 60000));
        EXPECT_DOUBLE_EQ(zoom(form), 1.0);
        Item(form, "mLargest")->trigger();
        EXPECT_DOUBLE_EQ(zoom(form), FontSizes::ZoomOf(4));
        Control<QMenu>(form, "FontPopupMenu")
            ->findChild<QAction*>(QStringLiteral("mpSmallest"))
            ->trigger();
        EXPECT_DOUBLE_EQ(zoom(form), FontSizes::ZoomOf(0));
        // The reader's keys: a size larger, and larger again.
        for (int i = 0; i < 2; ++i)
            PressKey(Browser(form), Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+"));
        EXPECT_EQ(form.Fonts().Level(), 2);
        PressKey(Browser(form), Qt::Key_Equal, Qt::ControlModifier, QStringLiteral("="));
        EXPECT_EQ(form.Fonts().Level(), 3);
        EXPECT_DOUBLE_EQ(zoom(form), FontSizes::ZoomOf(3));
        Registry registry;
        EXPECT_EQ(registry.ReadInteger(form.Book().InterfaceKey(), "FontSize", -1), 3);
        form.close();
    }
    MainWindow again(path, QStringList());
    again.show();
    ASSERT_TRUE(WaitFor([&] { return again.windowTitle() == "Fonts"; }, 60000));
    EXPECT_TRUE(WaitFor([&] { return zoom(again) == FontSizes::ZoomOf(3); }));
    PressKey(Browser(again), Qt::Key_0, Qt::ControlModifier, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(zoom(again), 1.0);
}

// View source shows the page as stored, not as its script has changed it; an eBook
// without AllowViewSource shows none.
TEST_F(ViewingCommandsTest, ViewSourceShowsTheStoredText) {
    const std::string page = "<title>Source</title><p id=x>as stored</p>"
                             "<script>document.getElementById('x').textContent = 'changed';"
                             "</script>";
    for (bool allowed : {true, false}) {
        OptionsRecord options;
        options.AllowViewSource = allowed;
        auto form = OpenPages({{"/src/site/index.htm", page}}, "Source", options);
        Item(*form, "mSource")->trigger();
        QDialog* window = form->Source().Window();
        EXPECT_EQ(window != nullptr, allowed);
        if (!window) continue;
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("源文件 - index.htm"));
        auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("SourceText"));
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_EQ(text->toPlainText().toStdString(), page);
    }
}

// Stored text in the character set the page declares, or GB18030 without one.
TEST(SourceText, DecodesAsThePageSays) {
    EXPECT_EQ(SourceText(QByteArray("caf\xc3\xa9")), QStringLiteral("café"));
    EXPECT_EQ(SourceText(QByteArray("<meta charset=iso-8859-1>caf\xe9")),
              QStringLiteral("<meta charset=iso-8859-1>café"));
    EXPECT_EQ(SourceText(QByteArray("\xd6\xd0\xce\xc4")), QStringLiteral("中文"));
}

// The page's context menu offers what works: copy link gives the stored name, never the
// internal URL.
TEST_F(ViewingCommandsTest, ContextMenuCopiesTheStoredName) {
    auto form = OpenPages(
        {{"/src/site/index.htm", "<title>Menu</title><a id=link href='guide/the%20page.htm?x=1'>"
                                 "a link to the guide page</a>"},
         {"/src/site/guide/the page.htm", "<title>Guide</title>"}},
        "Menu");
    BrowserView* browser = Browser(*form);
    auto at = ElementPoint(browser, "link");
    ASSERT_TRUE(at);
    ClickAt(browser, *at, Qt::RightButton);
    ASSERT_TRUE(WaitFor([&] { return form->ContextMenu().Menu() != nullptr; }, 5000));
    QMenu* menu = form->ContextMenu().Menu();
    QStringList names;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) names << action->objectName();
    EXPECT_EQ(names, (QStringList{"CopyLinkCommand", "mBack", "mForward", "mRefresh", "mSelectAll",
                                  "mSource"}));
    QApplication::clipboard()->clear();
    menu->findChild<QAction*>(QStringLiteral("CopyLinkCommand"))->trigger();
    menu->close();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("guide/the page.htm"));
    EXPECT_EQ(PageContextMenu::LinkName(QStringLiteral("https://example.org/a?b"), "/src/site"),
              QStringLiteral("https://example.org/a?b"));
}

// As a menu drops down, what needs a document (or a selection) is greyed; closed, the
// items work again for their tool buttons and keys.
TEST_F(ViewingCommandsTest, MenusGreyWhatCannotRun) {
    auto form = OpenPages({{"/src/site/index.htm", "<title>Menus</title><p>text</p>"}}, "Menus");
    QMenu* edit = Control<QMenu>(*form, "mEdit");
    QMenu* view = Control<QMenu>(*form, "mView");
    ASSERT_TRUE(edit && view);
    emit edit->aboutToShow();
    EXPECT_FALSE(Item(*form, "mCopy")->isEnabled()); // nothing selected
    EXPECT_TRUE(Item(*form, "mFind")->isEnabled());
    emit edit->aboutToHide();
    EXPECT_TRUE(Item(*form, "mCopy")->isEnabled());
    Control(*form, "StatusBar")->hide();
    emit view->aboutToShow();
    EXPECT_FALSE(Item(*form, "mStatusBar")->isChecked());
    EXPECT_TRUE(Item(*form, "mToolbar")->isChecked());
    emit view->aboutToHide();
}

// Alt+Left and Alt+Right go back and forward.
TEST_F(ViewingCommandsTest, AltArrowsGoBackAndForward) {
    auto form = OpenPages({{"/src/site/index.htm", "<title>One</title>"},
                           {"/src/site/two.htm", "<title>Two</title>"}},
                          "One");
    BrowserView* browser = Browser(*form);
    browser->NavigatePage("/src/site/two.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Two"; }));
    PressKey(browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "One"; }));
    PressKey(browser, Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "Two"; }));
}

} // namespace
} // namespace fw::shell::test
