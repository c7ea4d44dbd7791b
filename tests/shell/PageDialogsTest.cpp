// A page's own dialogs (alert, confirm, prompt): the reader may stop a page's dialogs from
// the second on, a page that prints answers them itself, and the window always closes,
// whatever a page's dialogs or scripts do.
#include "PageTestSupport.h"

#include "shell/browser/PageDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

TEST(PageDialogRules, TheReaderMayEndAPagesDialogsUntilItsNextNavigation) {
    using Step = PageDialogs::Step;
    PageDialogs dialogs;
    EXPECT_EQ(dialogs.Next(), Step::Show);
    EXPECT_EQ(dialogs.Next(), Step::ShowOfferingEnd);
    EXPECT_EQ(dialogs.Next(), Step::ShowOfferingEnd);
    dialogs.EndForThisPage();
    EXPECT_EQ(dialogs.Next(), Step::Dismiss);
    EXPECT_EQ(dialogs.Next(), Step::Dismiss);
    dialogs.MainPageNavigates();
    EXPECT_EQ(dialogs.Next(), Step::Show);
    EXPECT_EQ(dialogs.Next(), Step::ShowOfferingEnd);
    dialogs.MainPageNavigates();
    EXPECT_EQ(dialogs.Next(), Step::Show);
    // A page that prints, a window that closes: nothing is shown any more, navigation or not.
    dialogs.DismissAll();
    EXPECT_EQ(dialogs.Next(), Step::Dismiss);
    dialogs.MainPageNavigates();
    EXPECT_EQ(dialogs.Next(), Step::Dismiss);
}

class PageDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }
    void TearDown() override { TestPrompts().Clear(); }
};

// A page asks in a loop: from the second dialog on the reader is offered to end the page's
// dialogs, and once ticked, every later one is answered as dismissed without showing, until
// the main page navigates.
TEST_F(PageDialogsTest, TheReaderEndsAPagesDialogs) {
    TestPrompts().pageDialogAnswer = [](const PageDialogRequest& request) {
        // The reader ticks the offer the second time it is made.
        const bool tick = TestPrompts().pageDialogs.size() == 3;
        return PageDialogAnswer{true, request.value + "!", tick && !request.endOffer.isEmpty()};
    };
    auto form = OpenPages(
        {{"/src/site/index.htm", "<title>Start</title><a id=next href='asks.htm'>next</a>"},
         {"/src/site/asks.htm", "<title>Asks</title><script>var got = [];"
                                "for (var i = 0; i < 5; ++i) got.push(confirm('Sure ' + i + '?'));"
                                "alert('<b>done</b>'); got.push(String(prompt('Name?', 'Ann')));"
                                "document.title = got.join(',');</script>"},
         {"/src/site/later.htm", "<script>alert('again'); document.title = 'Later';</script>"}},
        "Start");
    Browser(*form)->NavigatePage("/src/site/asks.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "true,true,true,false,false,null"; }))
        << form->windowTitle().toStdString();
    const auto& shown = TestPrompts().pageDialogs;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, PageDialogRequest::Kind::Confirm);
    EXPECT_EQ(shown[0].text, "Sure 0?");
    EXPECT_TRUE(shown[0].endOffer.isEmpty());
    EXPECT_FALSE(shown[1].endOffer.isEmpty());
    EXPECT_FALSE(shown[2].endOffer.isEmpty());
    // The next page of the window asks again, as a first dialog.
    Browser(*form)->NavigatePage("/src/site/later.htm");
    ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Later"; }));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].kind, PageDialogRequest::Kind::Alert);
    EXPECT_EQ(shown[3].text, "again");
    EXPECT_TRUE(shown[3].endOffer.isEmpty());
}

// The window closes whatever the page does: closed while a dialog of a page that asks for
// ever is up (then no other dialog comes), or while the page's script never ends.
TEST_F(PageDialogsTest, TheWindowAlwaysCloses) {
    struct Case {
        const char* what;
        const char* page;
        bool closeInDialog;
    };
    const Case cases[] = {
        {"dialogs for ever",
         "<title>Asks</title><script>onload = function () {"
         "  setTimeout(function () { for (;;) { confirm('Again?'); alert('And again'); } }, 0);"
         "};</script>",
         true},
        {"a script that never ends",
         "<title>Busy</title><script>onload = function () {"
         "  setTimeout(function () { for (;;) {} }, 0); };</script>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPrompts().Clear();
        auto form = OpenPages({{"/src/site/index.htm", c.page}}, nullptr);
        MainWindow* window = form.get();
        if (c.closeInDialog) {
            // The reader closes the window while the third dialog is up.
            TestPrompts().pageDialogAnswer = [window](const PageDialogRequest&) {
                if (TestPrompts().pageDialogs.size() == 3) window->close();
                return PageDialogAnswer{true, {}, false};
            };
            ASSERT_TRUE(WaitFor([] { return TestPrompts().pageDialogs.size() >= 3; }));
        } else {
            ASSERT_TRUE(WaitFor([&] { return form->windowTitle() == "Busy"; }));
            WaitFor([] { return false; }, 300);
            form->close();
        }
        EXPECT_TRUE(WaitFor([&] { return !form->isVisible() && !Browser(*form); }));
        WaitFor([] { return false; }, 300);
        if (c.closeInDialog) {
            EXPECT_EQ(TestPrompts().pageDialogs.size(), 3u);
            EXPECT_EQ(TestPrompts().pageDialogEnds, 1);
        }
    }
}

// The real dialog: the page's text as plain text, the offer as a check box, the window's
// controls off while it is up; the window still closes, which ends the dialog.
class RealPageDialogs : public PageDialogsTest {
protected:
    void SetUp() override {
        PageDialogsTest::SetUp();
        SetPrompts(nullptr);
    }
    void TearDown() override {
        SetPrompts(&TestPrompts());
        PageDialogsTest::TearDown();
    }

    static QDialog* ShownDialog() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "PageDialog" && widget->isVisible())
                return qobject_cast<QDialog*>(widget);
        return nullptr;
    }
    // Runs `act` on the page dialog once it is up.
    static void WhenShown(std::function<void(QDialog&)> act) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
            if (QDialog* dialog = ShownDialog()) {
                poll->deleteLater();
                act(*dialog);
            }
        });
        poll->start(10);
    }
};

TEST_F(RealPageDialogs, TheDialogAsksAndTheWindowWaits) {
    QWidget window;
    window.resize(400, 300);
    window.show();
    PageDialogRequest request{PageDialogRequest::Kind::Prompt, "<b>Name</b>?", "Ann",
                              "Do not let this page show more dialogs"};
    bool windowWaited = false;
    WhenShown([&](QDialog& dialog) {
        windowWaited = !window.isEnabled();
        auto* text = dialog.findChild<QLabel*>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_EQ(text->text(), "<b>Name</b>?");
        dialog.findChild<QLineEdit*>()->setText("Bo");
        dialog.findChild<QCheckBox*>("PageDialogEnd")->setChecked(true);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const PageDialogAnswer answer = CurrentPrompts().PageDialog(&window, request);
    EXPECT_TRUE(windowWaited);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.value, "Bo");
    EXPECT_TRUE(answer.endForPage);

    // Without the offer there is no check box; EndPageDialogs ends the dialog as closed.
    request = {PageDialogRequest::Kind::Confirm, "Sure?", {}, {}};
    WhenShown([&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QCheckBox*>(), nullptr);
        CurrentPrompts().EndPageDialogs(&window);
    });
    EXPECT_FALSE(CurrentPrompts().PageDialog(&window, request).accepted);
    EXPECT_TRUE(window.isEnabled());
}

// A page that asks for ever, with the real dialogs: the window's close (as its title bar's
// close button asks for it) ends the dialog and the window.
TEST_F(RealPageDialogs, TheWindowClosesWhileTheDialogIsUp) {
    auto form = OpenPages(
        {{"/src/site/index.htm", "<title>Asks</title><script>onload = function () {"
                                 "  setTimeout(function () { for (;;) alert('Again'); }, 0); };"
                                 "</script>"}},
        "Asks");
    // The page waits in the dialog's own event loop: the close comes from there.
    bool closed = false;
    WhenShown([&](QDialog&) {
        ASSERT_NE(form->windowHandle(), nullptr);
        closed = form->windowHandle()->close();
    });
    EXPECT_TRUE(WaitFor([&] { return !form->isVisible() && !Browser(*form); }));
    EXPECT_FALSE(closed); // it waited for the page's answer
    EXPECT_EQ(ShownDialog(), nullptr);
}

} // namespace
} // namespace fw::shell::test
