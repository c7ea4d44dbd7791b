// An eBook's translation file applied to its window: controls found by their design names,
// before the first page shows, never in the authoring window, and never in the way of the
// eBook opening.
#include "ShellTestSupport.h"

#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "core/Messages.h"
#include "search/Searcher.h"
#include "shell/MainWindow.h"
#include "shell/browser/BrowserView.h"
#include "shell/explorer/SearchPane.h"
#include "shell/model/PresentedBook.h"
#include "shell/startup/InterfaceTranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace fw::shell::test {
namespace {

std::vector<uint8_t> StoredTranslation(const std::string& text) {
    std::vector<uint8_t> item;
    compress::ItemCoder().CompressBytes(
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), item,
        compress::kMethodLh5);
    return item;
}

const char* const kTranslation = "[ToolBar]\r\n"
                                 "Print=Druck\r\n"
                                 "back=<b>Zur\xc3\xbc"
                                 "ck</b>\r\n"
                                 "Nothing=ignored\r\n"
                                 "[Menu]\r\n"
                                 "Largest=Sehr gro\xc3\x9f\r\n"
                                 "File=&Datei\r\n"
                                 "Print=&Drucken...\r\n"
                                 "[Searching]\r\n"
                                 "KeywordsOnly=delete\r\n"
                                 "AllText=Volltext\r\n"
                                 "TitlesOnly=Titel\r\n"
                                 "CurrentOnly=Nur hier\r\n"
                                 "StartSearch=Suchen\r\n"
                                 "RemoveThisPage=Entfernen\r\n"
                                 "[Messages]\r\n"
                                 "Message2=Karte %s ung\xc3\xbcltig\r\n";

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// What a tool tip shows (rich text rendered, plain text as it is).
QString ShownToolTip(const QWidget* widget) {
    const QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// A stand-in, made as the window is made, for the font button's pop-up with the twin of
// mLargest, which another part adds.
void AddFontPopUpStandIn(MainWindow& form) {
    auto* fontPopup = new QMenu(Control(form, "bFont"));
    fontPopup->addAction(Utf8("最大(&G)"))->setObjectName(QStringLiteral("mpLargest"));
}

class TranslationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        ResetMessageTexts();
    }
    void TearDown() override { ResetMessageTexts(); }

    std::string WriteEBook(const std::string& name, std::vector<uint8_t> translation,
                           const std::string& title = "Home") {
        TestEBookSpec spec;
        spec.files = {{"/src/site/index.htm", "<title>" + title + "</title>home"}};
        spec.tail.HomePage = "index.htm";
        spec.tail.SourceRoot = "/src/site";
        spec.id = NextEBookId();
        spec.translation = std::move(translation);
        const std::string path = TestFolder() + "/" + name;
        WriteTestEBook(path, spec);
        return path;
    }
};

TEST_F(TranslationWindowTest, RenamesControlsByDesignNameBeforeTheFirstPageShows) {
    const std::string path = WriteEBook("translated.ebook", StoredTranslation(kTranslation));
    MainWindow form(path, QStringList());
    AddFontPopUpStandIn(form);
    auto* scope = Control<QComboBox>(form, "cbSearchWhere");
    ASSERT_EQ(scope->count(), 3);
    const QString keywordsEntry = scope->itemText(1);
    const QString startHint = Control(form, "bStartSearch")->toolTip();
    const QString currentOnly = Control<QCheckBox>(form, "bCurrentOnly")->text();
    const QString removeTab = Item(form, "msRemove")->text();
    // What the tool bar said when the first page began to load.
    QString printWhenLoading;
    QObject::connect(Control<BrowserView>(form, "WebBrowser1"), &QWebEngineView::loadStarted, [&] {
        if (printWhenLoading.isEmpty())
            printWhenLoading = Control<QToolButton>(form, "bPrint")->text();
    });
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    EXPECT_EQ(printWhenLoading, "Druck");

    auto* print = Control<QToolButton>(form, "bPrint");
    EXPECT_EQ(print->text(), "Druck");
    EXPECT_EQ(print->toolTip(), "Druck");
    // A hint that looks like markup is shown as the text it is.
    auto* back = Control<QToolButton>(form, "bBack");
    EXPECT_EQ(back->text(), Utf8("<b>Zur\xc3\xbc"
                                 "ck</b>"));
    EXPECT_EQ(ShownToolTip(back), back->text());
    EXPECT_EQ(Control<QToolButton>(form, "bHome")->text(), Utf8("主页")); // not named: kept

    EXPECT_EQ(Item(form, "mLargest")->text(), Utf8("Sehr gro\xc3\x9f"));
    EXPECT_EQ(Item(form, "mpLargest")->text(), Utf8("Sehr gro\xc3\x9f")); // the pop-up twin
    EXPECT_EQ(Item(form, "mPrint")->text(), "&Drucken...");
    EXPECT_EQ(form.menuBar()->actions().first()->text(), "&Datei");
    EXPECT_EQ(Control<QMenu>(form, "mFile")->title(), "&Datei");

    // The search pane: its controls by name, the scope list without the keywords entry, and
    // the flag that makes its second entry mean all text.
    EXPECT_EQ(Control<QCheckBox>(form, "bCurrentOnly")->text(), "Nur hier");
    EXPECT_EQ(Control(form, "bStartSearch")->toolTip(), "Suchen");
    EXPECT_EQ(Item(form, "msRemove")->text(), "Entfernen");
    auto* pane = form.findChild<SearchPane*>();
    ASSERT_EQ(scope->count(), 2);
    EXPECT_EQ(scope->itemText(0), "Titel");
    EXPECT_EQ(scope->itemText(1), "Volltext");
    EXPECT_TRUE(pane->KeywordsEntryRemoved());
    EXPECT_EQ(search::ScopeFromListIndex(1, pane->KeywordsEntryRemoved()),
              search::SearchScope::AllText);

    EXPECT_EQ(MessageText(2), "Karte %s ung\xc3\xbcltig");
    EXPECT_EQ(MessageText(3), "Saved Search File not saved by this presentation");

    // Another eBook opened in the window shows its own words, or the design's.
    const std::string plain = WriteEBook("untranslated.ebook", {}, "Plain");
    TestPrompts().fileAnswers = {QString::fromStdString(plain)};
    Item(form, "mOpenEBook")->trigger();
    ASSERT_EQ(form.Book().EBookPath(), plain);
    EXPECT_EQ(print->text(), Utf8("打印"));
    EXPECT_EQ(print->toolTip(), Utf8("打印"));
    EXPECT_EQ(back->toolTip(), Utf8("后退"));
    EXPECT_EQ(Item(form, "mpLargest")->text(), Utf8("最大(&G)"));
    EXPECT_EQ(Control<QMenu>(form, "mFile")->title(), Utf8("文件(&F)"));
    EXPECT_EQ(Control(form, "bStartSearch")->toolTip(), startHint);
    EXPECT_EQ(Control<QCheckBox>(form, "bCurrentOnly")->text(), currentOnly);
    EXPECT_EQ(Item(form, "msRemove")->text(), removeTab);
    ASSERT_EQ(scope->count(), 3);
    EXPECT_EQ(scope->itemText(1), keywordsEntry);
    EXPECT_FALSE(pane->KeywordsEntryRemoved());
    EXPECT_EQ(MessageText(2), "Credit Card number %s is invalid");
}

TEST_F(TranslationWindowTest, ADamagedTranslationNeverKeepsTheEBookFromOpening) {
    // A block that claims to be a coded item and is not; and one whose text is no profile
    // at all, with a key that names nothing and one without a value.
    std::vector<uint8_t> damaged = StoredTranslation(std::string(kTranslation) + kTranslation);
    for (size_t i = 21; i < damaged.size(); i += 7)
        damaged[i] ^= 0xA5;
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        QString print; // bPrint's caption afterwards
    };
    const Case cases[] = {
        {"damaged", damaged, Utf8("打印")},
        {"junk", {0xFF, 0x00, 0x13, 0x37}, Utf8("打印")},
        {"partial", StoredTranslation("[ToolBar]\nPrint\nNoSuchButton=x\n\x1b[31m=y\n"),
         "Translation Error"},
    };
    for (const Case& c : cases) {
        MainWindow form(WriteEBook(std::string(c.name) + ".ebook", c.block), QStringList());
        form.show();
        ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Home"; })) << c.name;
        EXPECT_TRUE(TestPrompts().errors.isEmpty()) << c.name;
        EXPECT_EQ(Control<QToolButton>(form, "bPrint")->text(), c.print) << c.name;
        EXPECT_EQ(Item(form, "mPrint")->text(), Utf8("打印(&P)...")) << c.name;
    }
}

TEST_F(TranslationWindowTest, TheAuthoringWindowIsNeverTranslated) {
    MainWindow form(FW_PROGRAM, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }));
    ASSERT_FALSE(form.Book().PresentationMode());
    // A session that holds a translation but presents nothing.
    PresentedBook book(RunningProgram{FW_PROGRAM, {}});

    book.Present(WriteEBook("for-authoring.ebook", StoredTranslation(kTranslation)));
    ASSERT_FALSE(book.TranslationBlock().empty());
    book.SetPresentationMode(false);
    InterfaceTranslation(&form, book).ApplyTranslation();
    EXPECT_EQ(Control<QToolButton>(form, "bPrint")->text(), Utf8("打印"));
    EXPECT_EQ(Item(form, "mLargest")->text(), Utf8("最大(&G)"));
    EXPECT_EQ(MessageText(2), "Credit Card number %s is invalid");
}

} // namespace
} // namespace fw::shell::test
