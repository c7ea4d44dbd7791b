// The contents and index pages of the explorer bar in a window: the headings of the page
// read (and of the frame with the focus), a click that scrolls to one, the heading read
// marked as the page scrolls, hostile headings kept plain and bounded; the keyword index
// in the interface's order, its filter, a keyword that opens its page or a choice of
// pages, and the page absent where the eBook forbids search or has no keywords.
#include "PageTestSupport.h"

#include "shell/MainWindow.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserView.h"
#include "shell/explorer/ContentsPane.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/explorer/IndexPane.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace fw::shell::test {
namespace {

std::string Filler(int paragraphs) {
    std::string text;
    for (int i = 0; i < paragraphs; ++i)
        text += "<p style=\"height:60px\">text</p>";
    return text;
}

ExplorerBar* Bar(const MainWindow& form) {
    return form.findChild<ExplorerBar*>();
}

QTreeWidget* ContentsTree(const MainWindow& form) {
    return Control<QTreeWidget>(form, "contentsTree");
}

// The tree as "text/depth" lines, depth first.
std::vector<std::string> Listed(const QTreeWidget* tree) {
    std::vector<std::string> lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        lines.push_back(item->text(0).toStdString() + "/" + std::to_string(depth));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

QString Marked(const QTreeWidget* tree) {
    QString marked;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if ((*it)->font(0).bold()) marked += (marked.isEmpty() ? "" : "|") + (*it)->text(0);
    return marked;
}

QTreeWidgetItem* FindItem(const QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

TEST(ContentsPane, ListsTheHeadingsAndFollowsTheReader) {
    auto form = OpenPages(
        {{"/src/site/index.htm",
          "<title>Guide</title><h1>Intro</h1>" + Filler(5) + "<h2>Setup</h2>" + Filler(5) +
              "<h3>Disks</h3>" + Filler(30) + "<h4>Tiny</h4><h5>not listed</h5>" + Filler(5) +
              "<h2 style=\"display:none\">hidden</h2><h2>Usage</h2>" + Filler(40)}},
        "Guide");
    ExplorerBar* bar = Bar(*form);
    QTreeWidget* tree = ContentsTree(*form);
    ASSERT_NE(tree, nullptr);
    Item(*form, "mBarContents")->trigger();
    ASSERT_TRUE(bar->IsOpen());
    EXPECT_EQ(bar->Shown(), ExplorerBar::Page::Contents);
    // The title line carries the command's caption without its access key.
    const QString title = Control<QLabel>(*form, "LPanel")->text().trimmed();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(title.contains('&'));
    EXPECT_TRUE(Item(*form, "mBarContents")->text().remove('&').startsWith(title));
    ASSERT_TRUE(WaitFor([&] { return tree->topLevelItemCount() > 0; }));
    EXPECT_EQ(Listed(tree),
              (std::vector<std::string>{"Intro/0", "Setup/1", "Disks/2", "Tiny/3", "Usage/1"}));
    EXPECT_FALSE(tree->accessibleName().isEmpty());
    EXPECT_FALSE(tree->accessibleDescription().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return Marked(tree) == "Intro"; }));

    // A click goes to the heading; the mark follows.
    BrowserView* browser = Browser(*form);
    QTreeWidgetItem* usage = FindItem(tree, "Usage");
    ASSERT_NE(usage, nullptr);
    const QRect rect = tree->visualItemRect(usage);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(WaitFor([&] { return browser->page()->scrollPosition().y() > 500; }));
    ASSERT_TRUE(WaitFor([&] { return Marked(tree) == "Usage"; })) << Marked(tree).toStdString();

    // The reader scrolls back: the mark follows the page.
    RunScript(browser, "window.scrollTo(0, document.getElementsByTagName('h3')[0].offsetTop)");
    ASSERT_TRUE(WaitFor([&] { return Marked(tree) == "Disks"; })) << Marked(tree).toStdString();

    // Enter on a heading goes there too.
    tree->setFocus();
    tree->setCurrentItem(FindItem(tree, "Intro"));
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return browser->page()->scrollPosition().y() < 100; }));

    // The command closes the page it opened; its keys open it from the page.
    Item(*form, "mBarContents")->trigger();
    EXPECT_FALSE(bar->IsOpen());
    PressKey(browser, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("T"));
    EXPECT_TRUE(WaitFor([&] { return bar->IsOpen(); }));
    EXPECT_EQ(bar->Shown(), ExplorerBar::Page::Contents);
}

TEST(ContentsPane, FollowsTheFrameThatHasTheFocus) {
    auto form =
        OpenPages({{"/src/site/index.htm", "<title>Frames</title><frameset cols=\"50%,50%\">"
                                           "<frame name=\"left\" src=\"left.htm\">"
                                           "<frame name=\"right\" src=\"right.htm\"></frameset>"},
                   {"/src/site/left.htm", "<h1>Left one</h1><h2>Left two</h2>"},
                   {"/src/site/right.htm", "<h1>Right one</h1><a id=\"go\" href=\"#\">x</a>"}},
                  "Frames");
    QTreeWidget* tree = ContentsTree(*form);
    Item(*form, "mBarContents")->trigger();
    // No frame has had the focus: the first frame with headings.
    ASSERT_TRUE(WaitFor([&] { return Listed(tree).size() == 2; }));
    EXPECT_EQ(Listed(tree), (std::vector<std::string>{"Left one/0", "Left two/1"}));

    BrowserView* browser = Browser(*form);
    RunScript(browser, "document.getElementsByTagName('frame')[1].contentWindow.focus()");
    ASSERT_TRUE(WaitFor([&] { return Listed(tree) == std::vector<std::string>{"Right one/0"}; }));
    RunScript(browser, "document.getElementsByTagName('frame')[0].contentWindow.focus()");
    ASSERT_TRUE(WaitFor([&] { return Listed(tree).size() == 2; }));
}

TEST(ContentsPane, HostileHeadingsStayPlainBoundedAndUnspoofed) {
    // Markup as text (shown as it stands, never as markup), a huge heading, thousands of headings
    // made by the page's script, and a script that would hand the pane headings of its own.
    const std::string huge(100000, 'W');
    auto form = OpenPages(
        {{"/src/site/index.htm",
          "<title>Hostile</title><h1>&lt;b&gt;bold&lt;/b&gt; <i>as text</i></h1><h2>" + huge +
              "</h2><script>"
              "for (var i = 0; i < 5000; i++) {"
              "  var h = document.createElement('h3'); h.textContent = 'n' + i;"
              "  document.body.appendChild(h); }"
              "window.__fwOutline = { ids: null };"
              "Document.prototype.querySelectorAll = function () { return []; };"
              "Element.prototype.getClientRects = function () { return []; };"
              "</script>"}},
        nullptr);
    QTreeWidget* tree = ContentsTree(*form);
    Item(*form, "mBarContents")->trigger();
    auto* pane = form->findChild<ContentsPane*>();
    ASSERT_TRUE(WaitFor([&] { return pane->Outline().size() >= 1000; }));
    EXPECT_EQ(pane->Outline().size(), reader::PageOutline::kMaxHeadings);
    const std::vector<std::string> lines = Listed(tree);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "<b>bold</b> as text/0");
    EXPECT_EQ(lines[1].size(), reader::PageOutline::kMaxHeadingBytes + 2);
    EXPECT_EQ(lines[2], "n0/2");
}

class IndexPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
    }

    static std::vector<StoredFile> Site() {
        return {
            {"/src/site/index.htm", "<title>Home</title>home"},
            {"/src/site/a.htm",
             "<meta name=\"keywords\" content=\"上海, apple\"><title>Page A</title>a"},
            {"/src/site/b.htm",
             "<meta name=\"keywords\" content=\"Apple, 北京\"><title>Page B</title>b"},
            {"/src/site/c.htm",
             "<meta name=\"keywords\" content=\"cherry, 中国, Banana\"><title>Page C</title>c"},
        };
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        auto* list = Control<QListView>(*form_, "IndexList");
        for (int i = 0; i < list->model()->rowCount(); ++i)
            rows.push_back(list->model()->index(i, 0).data().toString().toStdString());
        return rows;
    }

    std::unique_ptr<MainWindow> form_;
};

TEST_F(IndexPaneTest, ListsTheKeywordsInTheInterfaceOrderAndOpensTheirPages) {
    // A Chinese interface orders Chinese by its reading (bei, shang, zhong).
    const char* kept = std::getenv("LC_ALL");
    const std::string before = kept ? kept : "";
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    form_ = OpenPages(Site(), "Home");
    if (kept)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
    ExplorerBar* bar = Bar(*form_);
    ASSERT_TRUE(Item(*form_, "mBarIndex")->isVisible());
    Item(*form_, "mBarIndex")->trigger();
    ASSERT_TRUE(bar->IsOpen());
    EXPECT_EQ(bar->Shown(), ExplorerBar::Page::Index);
    auto* filter = Control<QLineEdit>(*form_, "ebIndexFilter");
    EXPECT_EQ(form_->focusWidget(), filter);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    const auto at = [&](const char* text) {
        return std::find(rows.begin(), rows.end(), text) - rows.begin();
    };
    EXPECT_LT(at("apple"), at("Banana"));
    EXPECT_LT(at("Banana"), at("cherry"));
    EXPECT_LT(at("北京"), at("上海"));
    EXPECT_LT(at("上海"), at("中国"));

    // The filter narrows; Down goes to the list; a keyword of one page opens it.
    QTest::keyClicks(filter, "ERR");
    EXPECT_EQ(Rows(), std::vector<std::string>{"cherry"});
    QTest::keyClick(filter, Qt::Key_Down);
    auto* list = Control<QListView>(*form_, "IndexList");
    EXPECT_EQ(form_->focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return form_->windowTitle() == "Page C"; }))
        << form_->windowTitle().toStdString();

    // A keyword several pages share offers their titles.
    filter->clear();
    QTest::keyClicks(filter, "app");
    EXPECT_EQ(Rows(), std::vector<std::string>{"apple"});
    QTest::keyClick(filter, Qt::Key_Return);
    auto* pages = Control<QListWidget>(*form_, "IndexPages");
    ASSERT_TRUE(pages->isVisible());
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->item(0)->text(), "Page A");
    EXPECT_EQ(pages->item(1)->text(), "Page B");
    EXPECT_EQ(form_->focusWidget(), pages);
    QTest::keyClick(pages, Qt::Key_Down);
    QTest::keyClick(pages, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return form_->windowTitle() == "Page B"; }));
    EXPECT_TRUE(TestPrompts().dialogs.isEmpty());

    for (const char* name : {"ebIndexFilter", "IndexList", "IndexPages"}) {
        EXPECT_FALSE(Control(*form_, name)->accessibleName().isEmpty()) << name;
        EXPECT_FALSE(Control(*form_, name)->accessibleDescription().isEmpty()) << name;
    }
}

TEST_F(IndexPaneTest, AbsentWhereSearchIsForbiddenOrNoPageHasKeywords) {
    OptionsRecord noSearch;
    noSearch.AllowSearch = false;
    struct Case {
        std::vector<StoredFile> files;
        OptionsRecord options;
    } cases[] = {
        {Site(), noSearch},
        {{{"/src/site/index.htm", "<title>Home</title>home"}}, {}},
    };
    for (const Case& c : cases) {
        form_ = OpenPages(c.files, "Home", c.options);
        EXPECT_FALSE(Item(*form_, "mBarIndex")->isVisible());
        Item(*form_, "mBarIndex")->trigger();
        EXPECT_FALSE(Bar(*form_)->IsOpen());
        Bar(*form_)->Open(ExplorerBar::Page::Index); // a reading place that kept the index
        EXPECT_FALSE(Bar(*form_)->IsOpen());
        // The contents page stays.
        EXPECT_TRUE(Item(*form_, "mBarContents")->isVisible());
    }
}

} // namespace
} // namespace fw::shell::test
