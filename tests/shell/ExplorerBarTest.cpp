// The explorer bar: its pages open and close by their commands, tool buttons and menu.
#include "ShellTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/browsing/NavigationController.h"
#include "shell/explorer/ExplorerBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fw::shell::test {
namespace {

// Checks the explorer bar of a main window opened on a one-page test eBook: its place beside the
// browser, how its pages are opened and closed, and which pages special links may open. SetUp
// resets the registry and prompts, then calls Show with default options. A test may call Show
// again with other options, which writes a new eBook and replaces both form_ and bar_. Pushed,
// Title and CheckedMenuItem read the tool buttons, the panel label and the menu, so each test can
// compare all three views after every step.
class ExplorerBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        Show({});
    }

    void Show(const OptionsRecord& options) {
        spec_.options = options;
        spec_.files = {{"/src/site/index.htm", "<title>Home</title>home"}};
        spec_.tail.HomePage = "index.htm";
        spec_.tail.SourceRoot = "/src/site";
        spec_.id = NextEBookId();
        // The file name comes from element 15 of the id that NextEBookId just returned.
        const std::string path =
            TestFolder() + "/explorer-" + std::to_string(spec_.id[15]) + ".ebook";
        WriteTestEBook(path, spec_);
        // Assigning to form_ destroys any earlier window, so bar_ has to be looked up again below.
        form_ = std::make_unique<MainWindow>(path, QStringList());
        form_->show();
        ASSERT_TRUE(WaitFor([&] { return form_->Shown(); }));
        bar_ = form_->findChild<ExplorerBar*>();
        ASSERT_NE(bar_, nullptr);
    }

    QToolButton* Button(const char* name) const { return Control<QToolButton>(*form_, name); }
    // The pushed tool buttons of the bar's pages, as "bHistory bSearch".
    std::string Pushed() const {
        std::string pushed;
        for (const char* name : {"bHistory", "bFavorites", "bSearch"})
            if (Button(name)->isChecked())
                pushed += (pushed.empty() ? "" : " ") + std::string(name);
        return pushed;
    }
    QString Title() const { return Control<QLabel>(*form_, "LPanel")->text(); }
    // The checked item of the explorer bar menu when it drops down.
    std::string CheckedMenuItem() const {
        auto* menu = Control<QMenu>(*form_, "mExplorerBar");
        // Emitting aboutToShow runs whatever updates the menu's checks, as if the menu dropped
        // down. The checked names are joined with no separator, so the expected string holds one
        // name only when exactly one item is checked.
        emit menu->aboutToShow();
        std::string checked;
        for (const char* name : {"mBarHistory", "mBarFavorites", "mBarSearch", "mBarNone"})
            if (Item(*form_, name)->isChecked()) checked += name;
        return checked;
    }

    TestEBookSpec spec_;
    std::unique_ptr<MainWindow> form_;
    ExplorerBar* bar_ = nullptr;
};

TEST_F(ExplorerBarTest, TheBarHoldsItsThreePagesBesideTheBrowser) {
    auto* row = Control<QSplitter>(*form_, "Splitter1");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->widget(0), bar_);
    EXPECT_EQ(row->widget(1), Control(*form_, "HostPanel"));
    EXPECT_EQ(bar_->objectName(), QStringLiteral("LeftHost"));
    EXPECT_FALSE(bar_->IsOpen());
    auto* notebook = Control<QStackedWidget>(*form_, "lNotebook");
    EXPECT_EQ(notebook->widget(0), bar_->HistoryTree());
    EXPECT_EQ(notebook->widget(1), bar_->FavoritesTree());
    EXPECT_EQ(bar_->HistoryTree()->objectName(), QStringLiteral("histTree"));
    EXPECT_EQ(bar_->FavoritesTree()->objectName(), QStringLiteral("Favlist"));
    // With the bar closed the stack shows index 2, which is neither the history tree (0) nor the
    // favorites tree (1).
    EXPECT_EQ(notebook->currentIndex(), 2);
    EXPECT_EQ(CheckedMenuItem(), "mBarNone");
}

TEST_F(ExplorerBarTest, APageButtonOpensItsPageAndClosesTheBarWhenItShowsIt) {
    QSignalSpy opened(bar_, &ExplorerBar::PageOpened);
    Button("bSearch")->click();
    ASSERT_TRUE(bar_->IsOpen());
    EXPECT_EQ(bar_->Shown(), ExplorerBar::Page::Search);
    // The label text starts with two spaces before the page title.
    EXPECT_EQ(Title(), QStringLiteral("  搜索"));
    EXPECT_EQ(Pushed(), "bSearch");
    EXPECT_EQ(form_->focusWidget(), Control(*form_, "ebSearch"));
    EXPECT_EQ(CheckedMenuItem(), "mBarSearch");
    // An open bar must have some visible width beside the browser.
    EXPECT_GE(bar_->width(), 40);

    Button("bSearch")->click();
    EXPECT_FALSE(bar_->IsOpen());
    EXPECT_EQ(Pushed(), "");
    EXPECT_EQ(CheckedMenuItem(), "mBarNone");

    // Another page's button switches the page; the bar stays.
    Button("bSearch")->click();
    // Search was reopened just above, so this click switches a bar that is already open instead of
    // opening a closed one.
    Button("bFavorites")->click();
    ASSERT_TRUE(bar_->IsOpen());
    EXPECT_EQ(bar_->Shown(), ExplorerBar::Page::Favorites);
    EXPECT_EQ(Title(), QStringLiteral("  收藏夹"));
    EXPECT_EQ(Pushed(), "bFavorites");
    EXPECT_EQ(CheckedMenuItem(), "mBarFavorites");
    Button("bHistory")->click();
    EXPECT_EQ(bar_->Shown(), ExplorerBar::Page::History);
    EXPECT_EQ(Title(), QStringLiteral("  历史记录"));
    EXPECT_EQ(Pushed(), "bHistory");
    // PageOpened fires on each opening or switch but not on closing: Search, Search again,
    // Favorites, History. That makes four signals, and index 2 is Favorites.
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[2][0].value<ExplorerBar::Page>(), ExplorerBar::Page::Favorites);

    // The close button and mBarNone close whatever shows; the menu items open and close.
    Button("bCloseLeft")->click();
    EXPECT_FALSE(bar_->IsOpen());
    EXPECT_EQ(Pushed(), "");
    Item(*form_, "mBarFavorites")->trigger();
    EXPECT_EQ(bar_->Shown(), ExplorerBar::Page::Favorites);
    EXPECT_EQ(Pushed(), "bFavorites");
    Item(*form_, "mBarFavorites")->trigger();
    EXPECT_FALSE(bar_->IsOpen());
    Item(*form_, "mBarHistory")->trigger();
    Item(*form_, "mBarNone")->trigger();
    EXPECT_FALSE(bar_->IsOpen());
    EXPECT_EQ(Pushed(), "");
}

TEST_F(ExplorerBarTest, ASpecialLinkOpensOnlyAPageTheEBookAllows) {
    // The special command is posted, not run at once, so the test waits for the bar to open.
    form_->Navigation().PostSpecialCommand("#FWSEARCH");
    ASSERT_TRUE(WaitFor([&] { return bar_->IsOpen(); }));
    EXPECT_EQ(bar_->Shown(), ExplorerBar::Page::Search);

    OptionsRecord options;
    options.AllowSearch = false;
    options.AllowHistory = false;
    // Reopens the window on an eBook that allows neither search nor history.
    Show(options);
    EXPECT_TRUE(Button("bSearch")->isHidden());
    for (const char* link : {"#FWSEARCH", "#FWHISTORY"}) {
        form_->Navigation().PostSpecialCommand(link);
        // Waits briefly so the posted command has run before checking that the bar stayed closed.
        QTest::qWait(100);
        EXPECT_FALSE(bar_->IsOpen()) << link;
    }
    // Favorites is still allowed, so this link must open the bar.
    form_->Navigation().PostSpecialCommand("#FWFAVORITES");
    ASSERT_TRUE(WaitFor([&] { return bar_->IsOpen(); }));
    EXPECT_EQ(bar_->Shown(), ExplorerBar::Page::Favorites);
}

} // namespace
} // namespace fw::shell::test
