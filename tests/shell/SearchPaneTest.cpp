// The search pane in a window: searches fill result tabs in catalog order while the window
// runs, stop and removal leave no search behind, narrowing, saved searches written and
// loaded back, and opening a hit.
#include "PageTestSupport.h"

#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "core/Messages.h"
#include "search/Searcher.h"
#include "shell/MainWindow.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserView.h"
#include "shell/dialogs/FindBar.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/explorer/ResultTab.h"
#include "shell/explorer/SearchPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fw::shell::test {
namespace {

constexpr int kAllText = 2; // the scope list's all-text entry

// A page that takes a while to read back: megabytes of one letter in a small LH5 item.
const std::string& SlowPage() {
    static const std::string item = [] {
        const std::string page = "<title>Slow</title>" + std::string(16u << 20, 'x');
        std::vector<uint8_t> coded;
        compress::ItemCoder().CompressBytes(
            std::span(reinterpret_cast<const uint8_t*>(page.data()), page.size()), coded,
            compress::kMethodLh5);
        return std::string(coded.begin(), coded.end());
    }();
    return item;
}

// A coded page whose byte sum no longer agrees: it cannot be read back.
std::string DamagedPage() {
    const std::string page = "<title>Broken</title>cat" + std::string(2000, ' ');
    std::vector<uint8_t> coded;
    compress::ItemCoder().CompressBytes(
        std::span(reinterpret_cast<const uint8_t*>(page.data()), page.size()), coded,
        compress::kMethodLh5);
    coded[15] ^= 0x5A;
    return std::string(coded.begin(), coded.end());
}

std::vector<StoredFile> SmallSite() {
    return {
        {"/src/site/index.htm", "<title>Home</title>the home page"},
        {"/src/site/a.htm", "<title>Zulu</title>a cat sat"},
        {"/src/site/b.htm", "<title>Bravo</title>a dog"},
        {"/src/site/c.htm", "<title>Charlie &amp; co</title>cat and dog"},
        {"/src/site/hidden.htm",
         "<meta name=\"ROBOTS\" content=\"NOINDEX\"><title>Hidden</title>cat and dog"},
        {"/src/site/notes.txt", "cat"},
    };
}

// A saved search as the file layout has it, written byte by byte.
std::string SavedSearchBytes(const EBookIdBytes& id, const std::string& caption,
                             const std::string& description,
                             const std::vector<std::pair<std::string, std::string>>& nodes) {
    std::string bytes(id.begin(), id.end());
    auto u16 = [&](std::size_t v) {
        bytes += char(v & 0xFF);
        bytes += char(v >> 8);
    };
    auto i32 = [&](std::size_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += char((v >> shift) & 0xFF);
    };
    auto cstring = [&](const std::string& text) {
        u16(text.size() + 1);
        bytes += text;
        bytes += '\0';
    };
    cstring(caption);
    cstring(description);
    i32(nodes.size());
    for (const auto& [nodeCaption, url] : nodes) {
        cstring(nodeCaption);
        i32(url.size());
        bytes += url;
        bytes += char(0);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

class SearchPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }

    // A window on an eBook of these files, shown, with the search page open.
    void ShowEBook(std::vector<StoredFile> files, const OptionsRecord& options = {}) {
        spec_.files = std::move(files);
        spec_.tail.HomePage = "index.htm";
        spec_.tail.SourceRoot = "/src/site";
        spec_.options = options;
        spec_.id = NextEBookId();
        path_ = TestFolder() + "/search-" + std::to_string(spec_.id[15]) + ".ebook";
        WriteTestEBook(path_, spec_);
        Show(path_);
    }

    void Show(const std::string& runningFile) {
        form_ = std::make_unique<MainWindow>(runningFile, QStringList());
        form_->show();
        ASSERT_TRUE(WaitFor([&] { return form_->Shown(); }));
        pane_ = form_->findChild<SearchPane*>();
        ASSERT_NE(pane_, nullptr);
        Control<QToolButton>(*form_, "bSearch")->click();
        ASSERT_TRUE(form_->findChild<ExplorerBar*>()->IsOpen());
    }

    // Types the text, picks the scope and starts the search.
    void Start(const char* text, int scope = kAllText) {
        Control<QComboBox>(*form_, "cbSearchWhere")->setCurrentIndex(scope);
        Control<QLineEdit>(*form_, "ebSearch")->setText(QString::fromUtf8(text));
        Control<QToolButton>(*form_, "bStartSearch")->click();
    }
    void Search(const char* text, int scope = kAllText) {
        Start(text, scope);
        ASSERT_TRUE(WaitFor([&] { return !pane_->Searching(); }));
    }

    QTabWidget* Tabs() const { return Control<QTabWidget>(*form_, "sPC"); }
    ResultTab* Tab(int index) const { return qobject_cast<ResultTab*>(Tabs()->widget(index)); }
    // The nodes of a tab as the reader sees them.
    static std::vector<std::string> Captions(const ResultTab* tab) {
        std::vector<std::string> captions;
        auto* tree = tab->findChild<QTreeWidget*>("ResultTree");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            captions.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return captions;
    }
    static std::vector<std::string> Urls(const ResultTab* tab) {
        std::vector<std::string> urls;
        for (const auto& hit : tab->Hits())
            urls.push_back(hit.Location.Url);
        return urls;
    }
    bool Enabled(const char* name) const { return Control(*form_, name)->isEnabled(); }
    bool AnimationRuns() const { return Control<QProgressBar>(*form_, "SrchAnim")->maximum() == 0; }

    TestEBookSpec spec_;
    std::string path_;
    std::unique_ptr<MainWindow> form_;
    SearchPane* pane_ = nullptr;
};

TEST_F(SearchPaneTest, ASearchFillsATabWithItsHitsInCatalogOrder) {
    ShowEBook(SmallSite());
    EXPECT_EQ(Control<QComboBox>(*form_, "cbSearchWhere")->currentIndex(), kAllText)
        << "opening the page selects the all-text scope";
    EXPECT_FALSE(Enabled("bStartSearch"));
    EXPECT_FALSE(Enabled("bSaveSearch"));
    EXPECT_FALSE(Enabled("bCurrentOnly"));

    Start("cat");
    EXPECT_TRUE(AnimationRuns());
    EXPECT_FALSE(Enabled("bStartSearch"));
    EXPECT_TRUE(Enabled("bSearchStop"));
    ASSERT_TRUE(WaitFor([&] { return !pane_->Searching(); }));

    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("cat"));
    EXPECT_EQ(Tab(0)->Description(), "搜索: cat");
    EXPECT_EQ(Tab(0)->findChild<QLabel*>("ResultStatus")->text(), QStringLiteral("搜索: cat"));
    // The NOINDEX page and the text file never appear; the title's entity is decoded.
    EXPECT_EQ(Captions(Tab(0)), (std::vector<std::string>{"Zulu", "Charlie & co"}));
    EXPECT_EQ(Urls(Tab(0)), (std::vector<std::string>{"/src/site/a.htm", "/src/site/c.htm"}));
    // Five pages counted and tested.
    EXPECT_EQ(Control<QProgressBar>(*form_, "SrchProgress")->maximum(), 5);
    EXPECT_EQ(Control<QProgressBar>(*form_, "SrchProgress")->value(), 5);
    // After a search: text emptied, buttons as the new tab allows, the animation still.
    EXPECT_FALSE(AnimationRuns());
    EXPECT_TRUE(Control<QLineEdit>(*form_, "ebSearch")->text().isEmpty());
    EXPECT_FALSE(Enabled("bSearchStop"));
    EXPECT_TRUE(Enabled("bSaveSearch"));
    EXPECT_TRUE(Enabled("bCurrentOnly"));

    // Titles only: "cat" is in no title; a search without hits still gets its tab.
    Search("Charlie", 0);
    ASSERT_EQ(Tabs()->count(), 2);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(Captions(Tab(1)), (std::vector<std::string>{"Charlie & co"}));
    Search("cat", 0);
    EXPECT_TRUE(Captions(Tab(2)).empty());
    EXPECT_FALSE(Enabled("bSaveSearch"));
    // A long text makes a short caption; "&" shows as itself.
    Search("a & b c d e f", 0);
    EXPECT_EQ(Tabs()->tabText(3), QStringLiteral("a && b c d ... (仅标题)"));
}

TEST_F(SearchPaneTest, AnEBookThatSortsGetsItsHitsByCaption) {
    OptionsRecord options;
    options.SortSearch = true;
    ShowEBook(SmallSite(), options);
    Search("cat");
    EXPECT_EQ(Captions(Tab(0)), (std::vector<std::string>{"Charlie & co", "Zulu"}));
    EXPECT_EQ(Urls(Tab(0)), (std::vector<std::string>{"/src/site/c.htm", "/src/site/a.htm"}));
}

TEST_F(SearchPaneTest, ANarrowingSearchVisitsOnlyTheHitsOfTheActiveTab) {
    ShowEBook(SmallSite());
    Search("cat");
    ASSERT_EQ(Captions(Tab(0)).size(), 2u);
    Control<QCheckBox>(*form_, "bCurrentOnly")->setChecked(true);
    Search("dog");
    ASSERT_EQ(Tabs()->count(), 2);
    // b.htm holds "dog" but was no hit of the cat tab.
    EXPECT_EQ(Urls(Tab(1)), (std::vector<std::string>{"/src/site/c.htm"}));
    EXPECT_EQ(Tab(1)->Description(), "搜索: dog (搜索: cat)");
    EXPECT_FALSE(Control<QCheckBox>(*form_, "bCurrentOnly")->isChecked());

    // Narrowing again nests the description.
    Control<QCheckBox>(*form_, "bCurrentOnly")->setChecked(true);
    Search("and");
    EXPECT_EQ(Tab(2)->Description(), "搜索: and (搜索: dog (搜索: cat))");
    EXPECT_EQ(Urls(Tab(2)), (std::vector<std::string>{"/src/site/c.htm"}));

    // Without the tick the whole eBook is searched again.
    Search("dog");
    EXPECT_EQ(Urls(Tab(3)), (std::vector<std::string>{"/src/site/b.htm", "/src/site/c.htm"}));
}

TEST_F(SearchPaneTest, WithoutTheKeywordsEntryTheSecondEntrySearchesAllText) {
    ShowEBook(
        {{"/src/site/index.htm", "<title>Home</title>home"},
         {"/src/site/a.htm", "<meta name=\"Keywords\" content=\"feline\"><title>A</title>a cat"}});
    auto* scopes = Control<QComboBox>(*form_, "cbSearchWhere");
    Search("feline", 1);
    EXPECT_EQ(Captions(Tab(0)), (std::vector<std::string>{"A"}));
    Search("cat", 1);
    EXPECT_TRUE(Captions(Tab(1)).empty());

    // The translation drops the keywords entry and renames the others.
    pane_->RemoveKeywordsEntry();
    pane_->SetScopeText(search::SearchScope::AllText, "Everything");
    pane_->SetScopeText(search::SearchScope::Keywords, "ignored");
    pane_->SetScopeText(search::SearchScope::Titles, "Titles");
    ASSERT_EQ(scopes->count(), 2);
    EXPECT_EQ(scopes->itemText(0), QStringLiteral("Titles"));
    EXPECT_EQ(scopes->itemText(1), QStringLiteral("Everything"));
    Search("cat", 1);
    EXPECT_EQ(Captions(Tab(2)), (std::vector<std::string>{"A"}));
}

// A site whose search takes a while: a hit first, then slow pages, then another hit.
std::vector<StoredFile> SlowSite() {
    std::vector<StoredFile> files = {{"/src/site/index.htm", "<title>Home</title>cat first"}};
    for (int i = 0; i < 40; ++i)
        files.push_back({"/src/site/slow" + std::to_string(i) + ".htm", SlowPage(), false});
    files.push_back({"/src/site/last.htm", "<title>Last</title>cat last"});
    return files;
}

TEST_F(SearchPaneTest, StopLeavesTheHitsFoundSoFar) {
    ShowEBook(SlowSite());
    Start("cat");
    ASSERT_TRUE(WaitFor([&] { return Tabs()->count() == 1 && !Tab(0)->Hits().empty(); }));
    Control<QToolButton>(*form_, "bSearchStop")->click();
    ASSERT_TRUE(WaitFor([&] { return !pane_->Searching(); }));
    EXPECT_EQ(Urls(Tab(0)), (std::vector<std::string>{"/src/site/index.htm"}));
    EXPECT_LT(Control<QProgressBar>(*form_, "SrchProgress")->value(), 42);
    EXPECT_FALSE(AnimationRuns());
    EXPECT_TRUE(Control<QLineEdit>(*form_, "ebSearch")->text().isEmpty());
    EXPECT_FALSE(Enabled("bSearchStop"));
}

TEST_F(SearchPaneTest, RemovingATabStopsItsSearchFirst) {
    ShowEBook(SlowSite());
    // A tab of a saved search, then a running one.
    const std::string file = TestFolder() + "/earlier.fws";
    WriteBytes(file, SavedSearchBytes(spec_.id, "earlier", "earlier", {}));
    TestPrompts().fileAnswers = {QString::fromStdString(file)};
    Control<QToolButton>(*form_, "bOpenSearch")->click();
    ASSERT_EQ(Tabs()->count(), 1);
    Start("cat");
    ASSERT_TRUE(WaitFor([&] { return Tabs()->count() == 2 && !Tab(1)->Hits().empty(); }));
    ResultTab* running = Tab(1);
    QPointer<ResultTab> gone(running);
    ASSERT_EQ(Tabs()->currentWidget(), running);
    Item(*form_, "msRemove")->trigger();
    // The search ended before the tab went; nothing of it arrives later.
    EXPECT_FALSE(pane_->Searching());
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_FALSE(AnimationRuns());
    QTest::qWait(200);
    EXPECT_TRUE(Tab(0)->Hits().empty());

    // A new search runs as usual afterwards.
    Start("cat");
    ASSERT_TRUE(WaitFor([&] { return Tabs()->count() == 2 && !Tab(1)->Hits().empty(); }));
    Control<QToolButton>(*form_, "bSearchStop")->click();
    ASSERT_TRUE(WaitFor([&] { return !pane_->Searching(); }));
    EXPECT_EQ(Urls(Tab(1)), (std::vector<std::string>{"/src/site/index.htm"}));
}

TEST_F(SearchPaneTest, ClosingTheWindowStopsItsSearch) {
    ShowEBook(SlowSite());
    Start("cat");
    ASSERT_TRUE(WaitFor([&] { return Tabs()->count() == 1 && !Tab(0)->Hits().empty(); }));
    EXPECT_TRUE(form_->close());
    EXPECT_FALSE(pane_->Searching());
    form_.reset();
}

TEST_F(SearchPaneTest, ADamagedPageEndsTheSearchInOrderWithAMessage) {
    std::vector<StoredFile> files = SmallSite();
    files.insert(files.begin() + 2, {"/src/site/<b>broken</b>.htm", DamagedPage(), false});
    ShowEBook(files);
    Search("cat");
    // The pages before the damaged one count; the search ends there.
    EXPECT_EQ(Captions(Tab(0)), (std::vector<std::string>{"Zulu"}));
    auto* status = Tab(0)->findChild<QLabel*>("ResultStatus");
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_TRUE(status->text().startsWith("Search stopped: ")) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains("/src/site/<b>broken</b>.htm"))
        << status->text().toStdString();
    EXPECT_FALSE(pane_->Searching());
    EXPECT_TRUE(TestPrompts().errors.isEmpty());
}

TEST_F(SearchPaneTest, ASavedTabLoadsBackIntoANewTab) {
    ShowEBook(SmallSite());
    Search("cat");
    const std::string file = TestFolder() + "/cats-" + std::to_string(spec_.id[15]) + ".fws";
    TestPrompts().fileAnswers = {QString::fromStdString(file)};
    Control<QToolButton>(*form_, "bSaveSearch")->click();
    ASSERT_TRUE(TestPrompts().errors.isEmpty()) << TestPrompts().errors.join('\n').toStdString();
    // The file holds the layout, byte for byte.
    QFile saved(QString::fromStdString(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(),
              SavedSearchBytes(spec_.id, "cat", "搜索: cat",
                               {{"Zulu", "/src/site/a.htm"}, {"Charlie & co", "/src/site/c.htm"}}));

    Item(*form_, "msRemove")->trigger();
    ASSERT_EQ(Tabs()->count(), 0);
    EXPECT_FALSE(Enabled("bSaveSearch"));
    TestPrompts().fileAnswers = {QString::fromStdString(file)};
    Control<QToolButton>(*form_, "bOpenSearch")->click();
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("cat"));
    EXPECT_EQ(Tab(0)->Description(), "搜索: cat");
    EXPECT_EQ(Captions(Tab(0)), (std::vector<std::string>{"Zulu", "Charlie & co"}));
    EXPECT_EQ(Urls(Tab(0)), (std::vector<std::string>{"/src/site/a.htm", "/src/site/c.htm"}));
    EXPECT_TRUE(Enabled("bSaveSearch"));

    // A loaded tab narrows like any other.
    Control<QCheckBox>(*form_, "bCurrentOnly")->setChecked(true);
    Search("dog");
    EXPECT_EQ(Urls(Tab(1)), (std::vector<std::string>{"/src/site/c.htm"}));
}

TEST_F(SearchPaneTest, OnlyAWholeSavedSearchOfThisEBookMakesATab) {
    ShowEBook(SmallSite());
    EBookIdBytes otherId = spec_.id;
    otherId[0] ^= 1;
    const std::string good =
        SavedSearchBytes(spec_.id, "hand", "written by hand", {{"B", "/src/site/b.htm"}});
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        const char* told; // the start of the message or error
    };
    const Case cases[] = {
        {"written by hand", good, true, nullptr},
        {"another eBook's", SavedSearchBytes(otherId, "x", "y", {}), false,
         "Saved Search File not saved by this presentation"},
        {"cut short", good.substr(0, good.size() - 3), false, ""},
        {"a node count beyond the file",
         SavedSearchBytes(spec_.id, "x", "y", {}).substr(0, 16 + 2 + 2 + 2 + 2) +
             std::string("\xFF\xFF\xFF\x7F", 4),
         false, ""},
        {"bytes after the last node", good + "z", false, ""},
    };
    int expectedTabs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPrompts().Clear();
        const std::string file = TestFolder() + "/loaded.fws";
        WriteBytes(file, c.bytes);
        TestPrompts().fileAnswers = {QString::fromStdString(file)};
        Control<QToolButton>(*form_, "bOpenSearch")->click();
        if (c.loads) ++expectedTabs;
        ASSERT_EQ(Tabs()->count(), expectedTabs);
        if (c.loads) {
            EXPECT_EQ(Tab(expectedTabs - 1)->Description(), "written by hand");
            EXPECT_EQ(Captions(Tab(expectedTabs - 1)), (std::vector<std::string>{"B"}));
            EXPECT_TRUE(TestPrompts().errors.isEmpty());
        } else if (*c.told) {
            EXPECT_TRUE(TestPrompts().messages.contains(QString::fromUtf8(c.told)))
                << TestPrompts().messages.join('|').toStdString();
            EXPECT_TRUE(TestPrompts().errors.isEmpty());
        } else {
            // A damaged file is an error naming the file.
            ASSERT_EQ(TestPrompts().errors.size(), 1);
            EXPECT_TRUE(TestPrompts().errors[0].contains("loaded.fws"))
                << TestPrompts().errors[0].toStdString();
        }
    }
    // Message 3 is the translation's when it has one.
    SetMessageText(3, "Nicht von dieser Präsentation");
    TestPrompts().Clear();
    WriteBytes(TestFolder() + "/other.fws", SavedSearchBytes(otherId, "x", "y", {}));
    TestPrompts().fileAnswers = {QString::fromStdString(TestFolder() + "/other.fws")};
    Control<QToolButton>(*form_, "bOpenSearch")->click();
    ResetMessageTexts();
    EXPECT_TRUE(TestPrompts().messages.contains(QStringLiteral("Nicht von dieser Präsentation")));
    EXPECT_EQ(Tabs()->count(), expectedTabs);
}

TEST_F(SearchPaneTest, TheAuthoringWindowOffersNoSearch) {
    const std::string page = TestFolder() + "/authoring-page.htm";
    WriteBytes(page, "<title>Page</title>cat");
    Show(page);
    const std::string file = TestFolder() + "/authoring.fws";
    WriteBytes(file, SavedSearchBytes({}, "x", "y", {}));
    for (const char* button : {"bStartSearch", "bOpenSearch"}) {
        SCOPED_TRACE(button);
        TestPrompts().Clear();
        TestPrompts().fileAnswers = {QString::fromStdString(file)};
        Control<QLineEdit>(*form_, "ebSearch")->setText("cat");
        Control<QToolButton>(*form_, button)->click();
        EXPECT_EQ(TestPrompts().messages, QStringList{"Only available in compiled presentation"});
        EXPECT_EQ(Tabs()->count(), 0);
        EXPECT_FALSE(pane_->Searching());
    }
    TestPrompts().Clear();
    pane_->SaveActiveTab();
    EXPECT_EQ(TestPrompts().messages, QStringList{"Only available in compiled presentation"});
}

TEST_F(SearchPaneTest, EnterStartsASearchOnlyOnTheSearchPage) {
    ShowEBook(SmallSite());
    auto* text = Control<QLineEdit>(*form_, "ebSearch");
    text->setText("cat");
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !pane_->Searching(); }));
    EXPECT_EQ(Tabs()->count(), 1);

    // The history page shows: Enter starts nothing, wherever it is pressed.
    Item(*form_, "mBarHistory")->trigger();
    text->setText("dog");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(Control(*form_, "histTree"), Qt::Key_Enter);
    EXPECT_FALSE(pane_->Searching());
    EXPECT_EQ(Tabs()->count(), 1);
    // Nor in the browser while the search page shows: the page keeps its Enter.
    Item(*form_, "mBarSearch")->trigger();
    ASSERT_TRUE(Enabled("bStartSearch"));
    Control(*form_, "WebBrowser1")->setFocus();
    QTest::keyClick(Control(*form_, "WebBrowser1"), Qt::Key_Return);
    EXPECT_EQ(Tabs()->count(), 1);
    QTest::keyClick(form_->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Tabs()->count(), 1);
    // Nor without a text.
    text->setFocus();
    text->clear();
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(Tabs()->count(), 1);
    // With one, from the scope list too.
    text->setText("dog");
    QTest::keyClick(Control(*form_, "cbSearchWhere"), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !pane_->Searching(); }));
    EXPECT_EQ(Tabs()->count(), 2);
}

void ClickHit(ResultTab* tab, int index) {
    auto* tree = tab->findChild<QTreeWidget*>("ResultTree");
    QTreeWidgetItem* node = tree->topLevelItem(index);
    ASSERT_NE(node, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

TEST_F(SearchPaneTest, AHitOpensInTheTargetFrameUnlessItIsAFramesetPage) {
    OptionsRecord options;
    options.TargetFrame = "main";
    ShowEBook(
        {{"/src/site/index.htm", "<title>Home</title><iframe name=main src='blank.htm'></iframe>"},
         {"/src/site/blank.htm", "<title>Blank</title>"},
         {"/src/site/c#1 100%.htm", "<title>Sharp</title>cat"},
         {"/src/site/frames.htm",
          "<title>Frames</title><frameset cols='*'><frame src='blank.htm'></frameset>cat"}},
        options);
    BrowserView* browser = Control<BrowserView>(*form_, "WebBrowser1");
    ASSERT_TRUE(WaitFor([&] { return form_->windowTitle() == "Home"; }));
    Search("cat");
    ASSERT_EQ(Captions(Tab(0)), (std::vector<std::string>{"Sharp", "Frames"}));

    // A page with a "#", a "?"-free name and a "%" opens in the frame of the eBook's choice,
    // the phrase found in it: the find bar's one match is the frame's (the window's own
    // document has none).
    ClickHit(Tab(0), 0);
    EXPECT_TRUE(WaitFor([&] {
        return RunScript(browser, "window.frames['main'].document.title").toString() == "Sharp";
    })) << RunScript(browser, "window.frames['main'].location.href").toString().toStdString();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Home"));
    auto* bar = Control<FindBar>(*form_, "FindBar");
    EXPECT_TRUE(WaitFor([&] { return bar->isVisible() && bar->Matches() == 1; })) << bar->Matches();
    EXPECT_EQ(Control<QLineEdit>(*form_, "ebFind")->text(), QStringLiteral("cat"));

    // A frameset page takes the whole window.
    ClickHit(Tab(0), 1);
    EXPECT_TRUE(WaitFor([&] { return form_->windowTitle() == "Frames"; }));
    EXPECT_EQ(browser->LocationURL(), QStringLiteral("fv32pp:/src/site/frames.htm"));

    // A loaded node that names no page of the eBook opens nothing and says so.
    const std::string file = TestFolder() + "/foreign.fws";
    WriteBytes(file,
               SavedSearchBytes(spec_.id, "odd", "odd", {{"Exit", "/src/site/x.htm#FWEXIT"}}));
    TestPrompts().fileAnswers = {QString::fromStdString(file)};
    Control<QToolButton>(*form_, "bOpenSearch")->click();
    ASSERT_EQ(Tabs()->count(), 2);
    ClickHit(Tab(1), 0);
    EXPECT_TRUE(Tab(1)->findChild<QLabel*>("ResultStatus")->text().startsWith("Not a page"));
    QTest::qWait(100);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Frames"));
}

// What a reader sees of a search: the scope starts at all text, each hit has the line
// around its match, the tab counts its pages, a search without hits says so, and two
// searches of one phrase in different scopes are told apart.
TEST_F(SearchPaneTest, ATabShowsItsCountTheLinesOfItsHitsOrThatNothingWasFound) {
    ShowEBook({{"/src/site/index.htm", "<title>Home</title>the home page"},
               {"/src/site/a.htm", "<title>Alpha</title><p>" + std::string(300, 'w') +
                                       " words before the <b>needle</b> and after it</p>"},
               {"/src/site/b.htm", "<title>Needle</title><p>no such word here</p>"}});
    EXPECT_EQ(Control<QComboBox>(*form_, "cbSearchWhere")->currentIndex(), kAllText);
    Search("needle");
    ASSERT_EQ(Urls(Tab(0)), (std::vector<std::string>{"/src/site/a.htm", "/src/site/b.htm"}));
    const std::string line = Tab(0)->LineOf(Tab(0)->Hits()[0]);
    EXPECT_NE(line.find("words before the needle and after it"), std::string::npos) << line;
    EXPECT_EQ(line.find("<b>"), std::string::npos) << line;
    // Found in the title: the line is the start of the page's text.
    EXPECT_EQ(Tab(0)->LineOf(Tab(0)->Hits()[1]), "Needle no such word here");
    EXPECT_EQ(Tab(0)->findChild<QLabel*>("ResultCount")->text(), QStringLiteral("2 pages"));
    EXPECT_FALSE(Tab(0)->findChild<QLabel*>("ResultEmpty")->isVisible());

    Search("needle", 0);
    EXPECT_EQ(Tabs()->tabText(1), QStringLiteral("needle (仅标题)"));
    EXPECT_EQ(Tab(1)->findChild<QLabel*>("ResultCount")->text(), QStringLiteral("1 page"));
    EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("needle"));

    Search("<nothing>");
    auto* empty = Tab(2)->findChild<QLabel*>("ResultEmpty");
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("No page holds \"<nothing>\"."));
    EXPECT_EQ(Tab(2)->findChild<QLabel*>("ResultCount")->text(), QStringLiteral("0 pages"));
}

// A hit opens as a link does, in the page's own renderer (no new one to start), and shows
// where the phrase is: the find bar holds it, its matches highlighted.
TEST_F(SearchPaneTest, AHitOpensAsALinkDoesWithThePhraseFound) {
    ShowEBook({{"/src/site/index.htm", "<title>Home</title><a id=l href='b.htm'>b</a>"},
               {"/src/site/a.htm", "<title>Alpha</title><p>one needle, two needle</p>"},
               {"/src/site/b.htm", "<title>Bravo</title><p>b</p>"}});
    BrowserView* browser = Control<BrowserView>(*form_, "WebBrowser1");
    ASSERT_TRUE(WaitFor([&] { return form_->windowTitle() == "Home"; }));
    const qint64 renderer = browser->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);
    Search("needle");
    ASSERT_EQ(Tab(0)->Hits().size(), 1u);
    ClickHit(Tab(0), 0);
    ASSERT_TRUE(WaitFor([&] { return form_->windowTitle() == "Alpha"; }));
    EXPECT_EQ(browser->page()->renderProcessPid(), renderer);
    auto* bar = Control<FindBar>(*form_, "FindBar");
    EXPECT_TRUE(WaitFor([&] { return bar->isVisible() && bar->Matches() == 2; })) << bar->Matches();
    EXPECT_EQ(Control<QLineEdit>(*form_, "ebFind")->text(), QStringLiteral("needle"));
}

} // namespace
} // namespace fw::shell::test
