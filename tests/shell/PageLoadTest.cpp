// Real pages through the content scheme: the engine runs, so these tests are few and wait
// generously.
#include "PageTestSupport.h"

#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "core/TempFiles.h"
#include "shell/MainWindow.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browsing/NavigationController.h"
#include "shell/model/PresentedBook.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWebEngineHistory>

#include <gtest/gtest.h>

#include <cstdio>

namespace fw::shell::test {
namespace {

// A real mouse click on the element (a scripted click carries no user activation, and
// the engine skips pages left without one when going back).
void Click(BrowserView* browser, const char* id) {
    QString script = QStringLiteral("(function () {"
                                    "  var e = document.getElementById('%1');"
                                    "  if (!e) return [];"
                                    "  var r = e.getBoundingClientRect();"
                                    "  return [r.left + 2, r.top + 2];"
                                    "})()")
                         .arg(id);
    QVariantList at;
    WaitFor([&] {
        at = RunScript(browser, script).toList();
        return at.size() == 2;
    });
    ASSERT_EQ(at.size(), 2) << id;
    QWidget* target = browser->focusProxy() ? browser->focusProxy() : browser;
    QPointF point(at[0].toDouble(), at[1].toDouble());
    QPointF global = target->mapToGlobal(point);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

class PageLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }
};

TEST_F(PageLoadTest, EBookShowsItsHomePageAndFollowsLinks) {
    TestEBookSpec spec;
    const std::string index =
        "<html><head><title>Demo Home</title><link rel=stylesheet href='style/s.css'></head>"
        "<body><img id=pic src='images/dot.png'>"
        "<a id=rel href='guide/page.htm'>guide</a>"
        "<a id=blank target=_blank href='guide/page.htm'>new window</a>"
        "<a id=mail href='mailto:ann@example.com'>mail</a>"
        "<a id=prog href='>tools/run.sh one two'>program</a>"
        "<a id=backslash href='%3E..%5C..%5Cetc%5Cevil.sh'>outside</a>"
        "<a id=escape href='%3E..%2F..%2Fetc%2Fevil.sh'>outside</a>"
        "<a id=missing href='nothing.htm'>missing</a>"
        "<a id=folder href='guide/'>folder</a>"
        "<a id=pdf href='docs/manual.pdf'>manual</a>"
        "<p id=text>Some text to copy</p>"
        "<script>document.title += window.external === document ? '' : ' (no external)';"
        "</script></body></html>";
    spec.files = {
        {"/src/site/index.htm", index},
        {"/src/site/style/s.css", "body { color: rgb(1, 2, 3); }"},
        {"/src/site/images/dot.png", EncodedImage(1, 1, "PNG")},
        {"/src/site/guide/index.htm", "<title>Guide Index</title>"},
        {"/src/site/docs/manual.pdf", "%PDF-1.4 stand-in"},
        {"/src/site/guide/page.htm", "<title>Guide</title><a id=back href='#FWBACK'>back</a>"
                                     "<a id=root href='/index.htm'>root</a>"},
    };
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.id = NextEBookId();
    std::string path = TestFolder() + "/pages.ebook";
    WriteTestEBook(path, spec);

    MainWindow form(path, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }, 60000));
    BrowserView* browser = Control<BrowserView>(form, "WebBrowser1");
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Demo Home"; }, 60000))
        << form.windowTitle().toStdString();
    EXPECT_EQ(browser->LocationURL(), QStringLiteral("fv32pp:/src/site/index.htm"));
    ASSERT_GE(Control<QComboBox>(form, "PageHistory")->count(), 1);
    EXPECT_EQ(Control<QComboBox>(form, "PageHistory")->itemText(0), QStringLiteral("Demo Home"));

    // The picture and the style sheet came from the eBook.
    EXPECT_TRUE(WaitFor([&] {
        return RunScript(browser, "document.getElementById('pic').naturalWidth").toInt() == 1;
    }));
    EXPECT_EQ(RunScript(browser, "getComputedStyle(document.body).color").toString(),
              QStringLiteral("rgb(1, 2, 3)"));

    // Outside URLs go to the desktop; a new window becomes a second copy of the program.
    Click(browser, "mail");
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().opened.isEmpty(); }));
    EXPECT_EQ(TestDesktop().opened.first().toString(), QStringLiteral("mailto:ann@example.com"));
    Click(browser, "blank");
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().selves.isEmpty(); }));
    EXPECT_EQ(TestDesktop().selves.first(), QStringLiteral("fv32pp:/src/site/guide/page.htm"));

    // Programs start only inside the eBook's folder.
    Click(browser, "prog");
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().programs.isEmpty(); }));
    EXPECT_EQ(TestDesktop().programs.first(),
              QString::fromStdString(TestFolder() + "/tools/run.sh | one two | " + TestFolder() +
                                     "/tools"));
    for (const char* id : {"backslash", "escape"}) {
        TestPrompts().Clear();
        Click(browser, id);
        ASSERT_TRUE(WaitFor([] { return !TestPrompts().messages.isEmpty(); })) << id;
        EXPECT_TRUE(TestPrompts().messages.first().contains("outside the eBook's folder")) << id;
    }
    EXPECT_EQ(TestDesktop().programs.size(), 1);

    // A stored file the browser cannot show goes to its program from the private
    // temporary folder.
    TestDesktop().Clear();
    Click(browser, "pdf");
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().opened.isEmpty(); }));
    QString extracted = TestDesktop().opened.first().toLocalFile();
    EXPECT_TRUE(extracted.startsWith(QString::fromStdString(TempFolder()) + "/"))
        << extracted.toStdString();
    EXPECT_TRUE(extracted.endsWith("/manual.pdf"));
    QFile copy(extracted);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("%PDF-1.4 stand-in"));
    EXPECT_EQ(browser->LocationURL(), QStringLiteral("fv32pp:/src/site/index.htm"));

    // A relative link, then the special link back.
    Click(browser, "rel");
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Guide"; }));
    EXPECT_EQ(Control<QComboBox>(form, "PageHistory")->itemText(0), QStringLiteral("Guide"));
    Click(browser, "back");
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Demo Home"; }));
    EXPECT_FALSE(browser->history()->canGoForward() &&
                 browser->history()->forwardItem().url().toString().endsWith("#FWBACK"));

    // A root-relative link resolves against the main page's folder, a folder link names
    // the main page's file name in that folder.
    Click(browser, "rel");
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Guide"; }));
    Click(browser, "root");
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Demo Home"; }));
    EXPECT_EQ(browser->LocationURL(), QStringLiteral("fv32pp:/src/site/index.htm"));
    Click(browser, "folder");
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Guide Index"; }));
    Item(form, "mHome")->trigger();
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Demo Home"; }));
    // The page history box holds the visited titles, newest first; choosing one goes there.
    int guide = Control<QComboBox>(form, "PageHistory")->findText(QStringLiteral("Guide Index"));
    ASSERT_GE(guide, 1);
    EXPECT_EQ(Control<QComboBox>(form, "PageHistory")->itemText(0), QStringLiteral("Demo Home"));
    emit Control<QComboBox>(form, "PageHistory")->activated(guide); // the reader's choice
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Guide Index"; }));
    Item(form, "mHome")->trigger();
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Demo Home"; }));

    // A page the eBook does not hold is refused.
    ASSERT_TRUE(browser->WaitUntilIdle());
    bool finished = false, ok = true;
    auto connection =
        QObject::connect(browser->page(), &QWebEnginePage::loadFinished, [&](bool success) {
            finished = true;
            ok = success;
        });
    Click(browser, "missing");
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    QObject::disconnect(connection);
    EXPECT_FALSE(ok);
    EXPECT_NE(form.windowTitle(), QStringLiteral("Guide"));
}

// A right click in the page; true when the browser put up a menu.
bool RightClickShowsMenu(BrowserView* browser) {
    QWidget* target = browser->focusProxy() ? browser->focusProxy() : browser;
    QPointF point(20, 20);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, target->mapToGlobal(point), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    bool shown = WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    return shown;
}

// Ctrl+C pressed and released in the page.
void PressCtrlC(BrowserView* browser) {
    QWidget* target = browser->focusProxy() ? browser->focusProxy() : browser;
    target->setFocus();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
        QApplication::sendEvent(target, &event);
    }
}

TEST_F(PageLoadTest, PermissionsHoldInThePage) {
    for (bool allowed : {true, false}) {
        TestEBookSpec spec;
        spec.files = {{"/src/site/index.htm", "<title>Perm</title><p>Copy me please</p>"}};
        spec.tail.HomePage = "index.htm";
        spec.tail.SourceRoot = "/src/site";
        spec.options.AllowCopy = allowed;
        spec.options.AllowContextMenu = allowed;
        spec.id = NextEBookId();
        std::string path = TestFolder() + "/perm.ebook";
        WriteTestEBook(path, spec);
        MainWindow form(path, QStringList());
        form.show();
        form.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return form.Shown(); }, 60000));
        ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Perm"; }, 60000));
        BrowserView* browser = Control<BrowserView>(form, "WebBrowser1");

        EXPECT_EQ(RightClickShowsMenu(browser), allowed) << allowed;

        QApplication::clipboard()->setText(QStringLiteral("before"));
        Item(form, "mSelectAll")->trigger();
        WaitFor([&] {
            return RunScript(browser, "window.getSelection().toString()")
                .toString()
                .contains("Copy");
        });
        PressCtrlC(browser);
        if (allowed)
            EXPECT_TRUE(WaitFor([] {
                return QApplication::clipboard()->text().contains("Copy me please");
            })) << QApplication::clipboard()->text().toStdString();
        else {
            WaitFor([] { return false; }, 500);
            EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
        }
    }
}

TEST_F(PageLoadTest, AuthoringWindowReopensTheLastPageFromDisk) {
    std::string page = TestFolder() + "/authoring page.htm";
    {
        QFile file(QString::fromStdString(page));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<title>Preview</title><a id=blank target=_blank href='x.htm'>new</a>");
    }
    {
        Registry registry;
        registry.WriteString(std::string(kCompileOptionsKey) + "OpenFile", "Name", page);
    }
    MainWindow form(FW_PROGRAM, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }, 60000));
    EXPECT_EQ(form.Book().CurrentDocument(), page);
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Preview"; }, 60000));
    // No new windows while authoring.
    Click(Control<BrowserView>(form, "WebBrowser1"), "blank");
    ASSERT_TRUE(WaitFor([] { return !TestPrompts().messages.isEmpty(); }));
    EXPECT_EQ(TestPrompts().messages.first(),
              QStringLiteral("不能创建在新的窗口 (将工作在最终完成的文件中)"));
    EXPECT_TRUE(TestDesktop().selves.isEmpty());
    // Hovering a link shows it without the prefix, and with no Internal: in authoring mode.
    form.Navigation().StatusTextChange(QStringLiteral("fv32pp:/x/y.htm"));
    EXPECT_EQ(Control<QLabel>(form, "StatusPanel0")->text(), QStringLiteral("/x/y.htm"));
}

// The viewer reads its eBook through the file it opened at start: an eBook compiled to
// the same path meanwhile (renamed over it) is not shown, not even in part.
TEST_F(PageLoadTest, AnEBookReplacedOnDiskKeepsShowingItsOwnPages) {
    TestEBookSpec spec;
    spec.files = {
        {"/src/site/index.htm", "<title>Old Home</title>"},
        {"/src/site/next.htm", "<title>Old Next</title>"},
    };
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.options.CacheSlotSize = 0; // every page read from the file, none from a slot
    spec.id = NextEBookId();
    const std::string path = TestFolder() + "/replaced.ebook";
    WriteTestEBook(path, spec);

    MainWindow form(path, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }, 60000));
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Old Home"; }, 60000));

    spec.files = {
        {"/src/site/index.htm", "<title>A new home page, longer than the old one</title>"},
        {"/src/site/next.htm", "<title>New Next</title>"},
    };
    WriteTestEBook(path + ".new", spec);
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);

    Control<BrowserView>(form, "WebBrowser1")->NavigatePage("/src/site/next.htm");
    ASSERT_TRUE(Control<BrowserView>(form, "WebBrowser1")->WaitUntilIdle(60000));
    EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == "Old Next"; }, 10000))
        << form.windowTitle().toStdString();
}

// A stored page that cannot be produced, and a page the eBook does not hold, show a page
// of the program's own that names the file and the fault; the load still fails, and
// pictures, scripts and frames of a page see the failure.
TEST_F(PageLoadTest, FailedRequestsShowTheProgramsOwnPage) {
    std::string text;
    for (unsigned i = 0, x = 1; i < 3000; ++i, x = x * 1103515245u + 12345u)
        text += char('a' + (x >> 16) % 26);
    std::vector<uint8_t> coded;
    compress::ItemCoder().CompressBytes(
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), coded,
        compress::kMethodLh5);
    coded[40] ^= 0x5a;
    TestEBookSpec spec;
    spec.files = {
        {"/src/site/index.htm", "<title>Home</title>"
                                "<img src='gone.png' onerror='window.pictureFailed = 1'>"
                                "<script src='gone.js' onerror='window.scriptFailed = 1'></script>"
                                "<iframe id=frame src='docs/broken.htm'></iframe>"},
        {"/src/site/docs/broken.htm", std::string(coded.begin(), coded.end()), false},
    };
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.id = NextEBookId();
    const std::string path = TestFolder() + "/failing.ebook";
    WriteTestEBook(path, spec);

    MainWindow form(path, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }, 60000));
    BrowserView* browser = Control<BrowserView>(form, "WebBrowser1");
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == "Home"; }, 60000));
    EXPECT_TRUE(WaitFor([&] {
        return RunScript(browser, "window.pictureFailed === 1 && window.scriptFailed === 1")
            .toBool();
    }));
    EXPECT_TRUE(WaitFor([&] {
        return RunScript(browser, "document.getElementById('frame').contentDocument.title")
                   .toString() == "Cannot show docs/broken.htm";
    }));

    struct Case {
        const char* page;
        QString title, fault;
    } cases[] = {
        {"/src/site/docs/broken.htm", "Cannot show docs/broken.htm",
         "Its stored bytes are damaged"},
        {"/src/site/missing.htm", "Cannot show missing.htm", "This eBook holds no such file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(browser->WaitUntilIdle(60000));
        bool finished = false, ok = true;
        auto connection =
            QObject::connect(browser->page(), &QWebEnginePage::loadFinished, [&](bool success) {
                finished = true;
                ok = success;
            });
        browser->NavigatePage(c.page);
        ASSERT_TRUE(WaitFor([&] { return finished; }));
        QObject::disconnect(connection);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == c.title; }))
            << form.windowTitle().toStdString();
        EXPECT_TRUE(RunScript(browser, "document.body.innerText").toString().contains(c.fault));
    }
}

// Every reply of the scheme handler (a file's bytes, the error page of a missing picture) is
// released once its load is done: a walk through pages in a frame keeps none of them.
TEST_F(PageLoadTest, RepliesAreReleasedAfterTheirLoads) {
    std::vector<StoredFile> files = {
        {"/src/site/index.htm",
         "<title>Walk</title><script>"
         "var pages = ['a.htm', 'b.htm', 'c.htm', 'a.htm', 'b.htm'], next = 0;"
         "function step() {"
         "  if (next < pages.length) document.getElementById('f').src = pages[next++];"
         "  else document.title = 'walked';"
         "}</script>"
         "<frameset rows='*' onload=\"document.getElementById('f').onload = step; step()\">"
         "<frame id=f></frameset>"},
        {"/src/site/s.css", "body { color: rgb(1, 2, 3); }"},
        {"/src/site/dot.png", EncodedImage(1, 1, "PNG")},
    };
    for (const char* name : {"a", "b", "c"}) {
        files.push_back({std::string("/src/site/") + name + ".htm",
                         std::string("<title>") + name +
                             "</title><link rel=stylesheet href='s.css'><img src='dot.png'>"
                             "<img src='gone.png'><p>" +
                             std::string(20000, 'x') + "</p>"});
    }
    auto form = OpenPages(std::move(files), "walked");
    ASSERT_TRUE(Browser(*form)->WaitUntilIdle(60000));
    EXPECT_TRUE(WaitFor([] { return LiveSchemeReplies() == 0; }, 30000)) << LiveSchemeReplies();
}

TEST_F(PageLoadTest, WaitingAfterNavigatingWaitsForThatPage) {
    TestEBookSpec spec;
    spec.files = {
        {"/src/site/index.htm", "<title>Home</title>"},
        {"/src/site/next.htm", "<title>Next</title>"},
    };
    spec.tail.HomePage = "index.htm";
    spec.tail.SourceRoot = "/src/site";
    spec.id = NextEBookId();
    std::string path = TestFolder() + "/wait.ebook";
    WriteTestEBook(path, spec);

    MainWindow form(path, QStringList());
    form.show();
    ASSERT_TRUE(WaitFor([&] { return form.Shown(); }, 60000));
    BrowserView* browser = Control<BrowserView>(form, "WebBrowser1");
    ASSERT_TRUE(browser->WaitUntilIdle(60000));
    ASSERT_TRUE(WaitFor([&] { return browser->LocationName() == "Home"; }, 60000));

    // Busy from the request on: the wait ends with the new page shown.
    browser->NavigatePage("/src/site/next.htm");
    EXPECT_TRUE(browser->Busy());
    EXPECT_TRUE(browser->WaitUntilIdle(60000));
    EXPECT_EQ(browser->LocationName(), QStringLiteral("Next"));

    // A jump within the shown page, and a navigation that the window refuses or that
    // another navigation overtakes (special links), leave nothing to wait for long.
    for (const char* target : {"/src/site/next.htm#FWFORWARD", "/src/site/index.htm#FWFORWARD"}) {
        QElapsedTimer elapsed;
        elapsed.start();
        browser->NavigatePage(target);
        EXPECT_TRUE(browser->WaitUntilIdle(60000)) << target;
        EXPECT_LT(elapsed.elapsed(), 20000) << target;
    }
}

} // namespace
} // namespace fw::shell::test
