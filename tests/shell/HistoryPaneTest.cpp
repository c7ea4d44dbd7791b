// The history page of the explorer bar: the window's visits, each title once, in order.
#include "KeptPagesFixture.h"

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>

namespace fw::shell::test {
namespace {

class HistoryPaneTest : public KeptPagesFixture {
protected:
    HistoryPaneTest() : KeptPagesFixture("histTree") {}

    void SetUp() override {
        KeptPagesFixture::SetUp();
        path_ = WriteEBook();
        Show(path_);
    }

    std::string path_;
};

TEST_F(HistoryPaneTest, EachTitleOnceInOrderAndItsNodeOpensTheFirstVisit) {
    Visit("b.htm", "B");
    Visit("a.htm", "A");
    Visit("b.htm", "B");
    EXPECT_EQ(TreeNames(), (Names{"A", "B", "Home"}));

    // Two pages of one title share the node of the first.
    Visit("same1.htm", "Same");
    Visit("a.htm", "A");
    Visit("same2.htm", "Same");
    EXPECT_EQ(TreeNames(), (Names{"A", "B", "Home", "Same"}));

    Item(*form_, "mBarHistory")->trigger();
    ClickNode("Same");
    ASSERT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/same1.htm"; }));
    ClickNode("B");
    ASSERT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/b.htm"; }));
    Tree()->setCurrentItem(Tree()->findItems("Home", Qt::MatchExactly).value(0));
    QTest::keyClick(Tree(), Qt::Key_Enter);
    ASSERT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/index.htm"; }));
    EXPECT_EQ(TreeNames(), (Names{"A", "B", "Home", "Same"}));
}

// The history is the eBook's: the next start lists it again. The program's own page
// about a file it cannot show is no visit, in the history or in the page history box.
TEST_F(HistoryPaneTest, TheHistoryOutlivesTheWindowAndHoldsNoPageOfTheProgram) {
    Visit("b.htm", "B");
    Browser()->NavigatePage("/src/site/missing.htm");
    ASSERT_TRUE(WaitFor([&] { return form_->windowTitle() == "Cannot show missing.htm"; }));
    ASSERT_TRUE(Browser()->WaitUntilIdle());
    Visit("a.htm", "A");
    EXPECT_EQ(TreeNames(), (Names{"A", "B", "Home"}));
    auto* box = Control<QComboBox>(*form_, "PageHistory");
    for (int i = 0; i < box->count(); ++i)
        EXPECT_FALSE(box->itemText(i).startsWith("Cannot show")) << i;

    form_->close();
    Show(path_, "A"); // at the page it was left on
    EXPECT_EQ(TreeNames(), (Names{"A", "B", "Home"}));
    Item(*form_, "mBarHistory")->trigger();
    ClickNode("B");
    EXPECT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/b.htm"; }));
}

} // namespace
} // namespace fw::shell::test
