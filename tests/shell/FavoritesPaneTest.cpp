// The favorites of an eBook: the favorites page of the explorer bar, the Favorites menu,
// the special links, and the store they live in.
#include "KeptPagesFixture.h"

#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "reader/Favorites.h"
#include "shell/browsing/NavigationController.h"
#include "shell/explorer/ExplorerBar.h"

#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fw::shell::test {
namespace {

class FavoritesPaneTest : public KeptPagesFixture {
protected:
    FavoritesPaneTest() : KeptPagesFixture("Favlist") {}

    ExplorerBar* Bar() const { return form_->findChild<ExplorerBar*>(); }
    QMenu* Menu() const { return Control<QMenu>(*form_, "mFavorites"); }
    // The menu as it drops down: the items after its four fixed ones.
    QList<QAction*> MenuItems() const {
        emit Menu()->aboutToShow();
        const QList<QAction*> all = Menu()->actions();
        EXPECT_GE(all.size(), 4);
        EXPECT_TRUE(all.size() >= 4 && all[3]->isSeparator());
        return all.mid(4);
    }
    Names MenuCaptions() const {
        Names names;
        for (QAction* item : MenuItems())
            names.push_back(item->text().toStdString());
        return names;
    }
    bool Enabled(const char* name) const { return Item(*form_, name)->isEnabled(); }

    // What the store holds for an eBook written by this test.
    Names Stored(std::size_t ebook) const {
        Registry registry(registry_);
        return reader::Favorites(registry, BuildEBookKeys(ids_[ebook]).favoritesKey).MenuNames();
    }
};

TEST_F(FavoritesPaneTest, FavoritesSurviveARestartAndStaySeparatePerEBook) {
    const std::string first = WriteEBook();
    const std::string second = WriteEBook();
    Show(first);
    Visit("a.htm", "A");
    Item(*form_, "mAddToFavorites")->trigger();
    EXPECT_EQ(Stored(0), Names{"A"});

    Show(first, "A"); // the eBook started again, at the page it was left on
    EXPECT_EQ(MenuCaptions(), Names{"A"});
    Item(*form_, "mBarFavorites")->trigger();
    EXPECT_EQ(TreeNames(), Names{"A"});

    Show(second);
    EXPECT_TRUE(MenuCaptions().empty());
    Item(*form_, "mBarFavorites")->trigger();
    EXPECT_TRUE(TreeNames().empty());
    Item(*form_, "mAddToFavorites")->trigger();
    EXPECT_EQ(TreeNames(), Names{"Home"});
    EXPECT_EQ(MenuCaptions(), Names{"Home"}); // the menu drops down: "delete all" enabled
    Item(*form_, "mDeleteAllFavorites")->trigger();
    EXPECT_TRUE(TreeNames().empty());
    EXPECT_TRUE(Stored(1).empty());
    EXPECT_EQ(Stored(0), Names{"A"});
}

TEST_F(FavoritesPaneTest, TheTreeInTitleOrderTheMenuInTheOrderAddedAndTheRemovalItems) {
    Show(WriteEBook());
    // Nothing kept yet: only the fixed items, neither removal enabled.
    EXPECT_TRUE(MenuItems().empty());
    EXPECT_FALSE(Enabled("mRemoveFromFavorites"));
    EXPECT_FALSE(Enabled("mDeleteAllFavorites"));

    Item(*form_, "mBarFavorites")->trigger();
    for (const auto& [file, title] : {std::pair{"c.htm", "C"}, {"a.htm", "A"}, {"b.htm", "B"}}) {
        Visit(file, title);
        Item(*form_, "mAddToFavorites")->trigger();
    }
    Item(*form_, "mAddToFavorites")->trigger(); // the same page twice: one favorite
    EXPECT_EQ(TreeNames(), (Names{"A", "B", "C"}));
    EXPECT_EQ(MenuCaptions(), (Names{"C", "A", "B"}));
    EXPECT_TRUE(Enabled("mRemoveFromFavorites"));
    EXPECT_TRUE(Enabled("mDeleteAllFavorites"));

    // A page that is no favorite: "remove this page" disabled.
    Visit("index.htm", "Home");
    EXPECT_EQ(MenuItems().size(), 3);
    EXPECT_FALSE(Enabled("mRemoveFromFavorites"));
    EXPECT_TRUE(Enabled("mDeleteAllFavorites"));

    Visit("a.htm", "A");
    EXPECT_EQ(MenuItems().size(), 3);
    ASSERT_TRUE(Enabled("mRemoveFromFavorites"));
    Item(*form_, "mRemoveFromFavorites")->trigger();
    EXPECT_EQ(TreeNames(), (Names{"B", "C"}));
    EXPECT_EQ(MenuCaptions(), (Names{"C", "B"}));
    EXPECT_FALSE(Enabled("mRemoveFromFavorites"));

    Item(*form_, "mDeleteAllFavorites")->trigger();
    EXPECT_TRUE(TreeNames().empty());
    EXPECT_TRUE(MenuItems().empty());
    EXPECT_FALSE(Enabled("mRemoveFromFavorites"));
    EXPECT_FALSE(Enabled("mDeleteAllFavorites"));
}

TEST_F(FavoritesPaneTest, ANodeOrAMenuItemOpensItsFavorite) {
    Show(WriteEBook());
    Visit("rd.htm", "R&D");
    Item(*form_, "mAddToFavorites")->trigger();
    Visit("b.htm", "B");
    Item(*form_, "mAddToFavorites")->trigger();
    Visit("index.htm", "Home");

    // A name is plain text: "&" is no access key of the menu item, and the item opens the
    // favorite of its name.
    const QList<QAction*> items = MenuItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("R&&D"));
    items[0]->trigger();
    ASSERT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/rd.htm"; }));

    Item(*form_, "mBarFavorites")->trigger();
    ClickNode("B");
    ASSERT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/b.htm"; }));
    // Enter on the current node.
    Tree()->setCurrentItem(Tree()->findItems("R&D", Qt::MatchExactly).value(0));
    QTest::keyClick(Tree(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/rd.htm"; }));
}

// A favorite that was a web address opens on the desktop, not in the window (the pages
// that are refused are KeptPageRefusalTest's).
TEST_F(FavoritesPaneTest, AFavoriteOfAWebAddressOpensOnTheDesktop) {
    const std::string path = WriteEBook();
    {
        Registry registry(registry_);
        reader::Favorites favorites(registry, BuildEBookKeys(ids_[0]).favoritesKey);
        favorites.Add("Web", "https://example.org/page");
    }
    Show(path);
    const QList<QAction*> items = MenuItems();
    ASSERT_EQ(items.size(), 1);
    items[0]->trigger();
    EXPECT_EQ(Url(), "fv32pp:/src/site/index.htm");
    EXPECT_EQ(TestDesktop().opened, QList<QUrl>{QUrl("https://example.org/page")});

    // Nor is a favorite kept of a page that would not open again.
    Browser()->NavigatePage("/src/site/nothing.htm");
    ASSERT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/nothing.htm"; }));
    ASSERT_TRUE(WaitFor([&] { return !Browser()->Busy(); }));
    Item(*form_, "mAddToFavorites")->trigger();
    EXPECT_EQ(Stored(0).size(), 1u);
}

TEST_F(FavoritesPaneTest, TheSpecialLinksRunOnlyInAnEBookThatAllowsThem) {
    Show(WriteEBook());
    Visit("a.htm", "A");
    form_->Navigation().PostSpecialCommand("#FWADDTOFAVORITES");
    ASSERT_TRUE(WaitFor([&] { return Stored(0) == Names{"A"}; }));
    form_->Navigation().PostSpecialCommand("#FWFAVORITES");
    ASSERT_TRUE(WaitFor([&] { return Bar()->IsOpen(); }));
    EXPECT_EQ(Bar()->Shown(), ExplorerBar::Page::Favorites);
    EXPECT_EQ(TreeNames(), Names{"A"});
    form_->Navigation().PostSpecialCommand("#FWHISTORY");
    ASSERT_TRUE(WaitFor([&] { return Bar()->Shown() == ExplorerBar::Page::History; }));

    OptionsRecord options;
    options.AllowFavorites = false;
    options.AllowHistory = false;
    Show(WriteEBook(options));
    Visit("a.htm", "A");
    for (const char* link : {"#FWADDTOFAVORITES", "#FWFAVORITES", "#FWHISTORY"}) {
        form_->Navigation().PostSpecialCommand(link); // one waits at a time
        QTest::qWait(150);
        EXPECT_FALSE(Bar()->IsOpen()) << link;
        EXPECT_TRUE(Stored(1).empty()) << link;
    }
}

TEST_F(FavoritesPaneTest, AStoreThatCannotBeReadIsToldOnceAndHoldsNoFavorites) {
    const std::string path = WriteEBook();
    registry_ = TestFolder() + "/favorites-junk.db";
    WriteJunkStore(registry_);
    setenv("FOLIOWEAVER_REGISTRY", registry_.c_str(), 1);
    Show(path);
    ASSERT_EQ(TestPrompts().errors.size(), 1);
    Item(*form_, "mAddToFavorites")->trigger();
    Item(*form_, "mBarFavorites")->trigger();
    EXPECT_TRUE(TreeNames().empty());
    EXPECT_TRUE(MenuItems().empty());
    EXPECT_FALSE(Enabled("mDeleteAllFavorites"));
    EXPECT_EQ(TestPrompts().errors.size(), 1);
}

} // namespace
} // namespace fw::shell::test
