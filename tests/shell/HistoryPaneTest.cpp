// The history page of the explorer bar: the window's visits, each title once, in order.
#include "ShellTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/browser/BrowserView.h"
#include "shell/browsing/NavigationController.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fw::shell::test {
namespace {

using Names = std::vector<std::string>;

class HistoryPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
        TestEBookSpec spec;
        spec.files = {{"/src/site/index.htm", "<title>Home</title>"},
                      {"/src/site/a.htm", "<title>A</title>"},
                      {"/src/site/b.htm", "<title>B</title>"},
                      {"/src/site/same1.htm", "<title>Same</title>"},
                      {"/src/site/same2.htm", "<title>Same</title>"}};
        spec.tail.HomePage = "index.htm";
        spec.tail.SourceRoot = "/src/site";
        spec.id = NextEBookId();
        path_ = TestFolder() + "/history-" + std::to_string(spec.id[15]) + ".ebook";
        WriteTestEBook(path_, spec);
        Start();
    }

    // Starts the eBook and waits for its first page, `title` (an eBook started again opens
    // the page it was left on).
    void Start(const QString& title = QStringLiteral("Home")) {
        form_ = std::make_unique<MainWindow>(path_, QStringList());
        form_->show();
        ASSERT_TRUE(WaitFor([&] { return form_->Shown(); }));
        ASSERT_TRUE(WaitFor([&] { return form_->windowTitle() == title; }, 60000));
    }

    BrowserView* Browser() const { return Control<BrowserView>(*form_, "WebBrowser1"); }
    QTreeWidget* Tree() const { return Control<QTreeWidget>(*form_, "histTree"); }
    std::string Url() const { return Browser()->LocationURL().toStdString(); }

    void Visit(const char* file, const QString& title) {
        Browser()->NavigatePage(std::string("/src/site/") + file);
        ASSERT_TRUE(WaitFor([&] {
            return Url() == std::string("fv32pp:/src/site/") + file &&
                   form_->windowTitle() == title;
        }));
    }
    Names TreeNames() const {
        Names names;
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            names.push_back(Tree()->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    void ClickNode(const char* caption) {
        const QList<QTreeWidgetItem*> nodes = Tree()->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(nodes.size(), 1) << caption;
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          Tree()->visualItemRect(nodes[0]).center());
    }

    std::string path_;
    std::unique_ptr<MainWindow> form_;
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

// A page chooses its title and can change its URL: an entry that names a command of the
// window or a program does not run it.
TEST_F(HistoryPaneTest, AnEntryOpensOnlyAPageOfTheEBook) {
    QSignalSpy ended(form_.get(), &MainWindow::ApplicationEnd);
    emit form_->Navigation().PageRecorded("Exit", "fv32pp:/src/site/a.htm#FWEXIT");
    emit form_->Navigation().PageRecorded("Program", "fv32pp:/src/site/%3Erun.sh");
    Item(*form_, "mBarHistory")->trigger();
    for (const char* entry : {"Exit", "Program"}) {
        Control<QLabel>(*form_, "StatusPanel0")->clear();
        ClickNode(entry);
        QTest::qWait(200);
        EXPECT_EQ(Url(), "fv32pp:/src/site/index.htm") << entry;
        EXPECT_TRUE(Control<QLabel>(*form_, "StatusPanel0")->text().contains("not opened"))
            << entry;
    }
    EXPECT_EQ(ended.size(), 0);
    EXPECT_TRUE(TestDesktop().programs.isEmpty());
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
    form_.reset();
    Start("A"); // at the page it was left on
    EXPECT_EQ(TreeNames(), (Names{"A", "B", "Home"}));
    Item(*form_, "mBarHistory")->trigger();
    ClickNode("B");
    EXPECT_TRUE(WaitFor([&] { return Url() == "fv32pp:/src/site/b.htm"; }));
}

} // namespace
} // namespace fw::shell::test
