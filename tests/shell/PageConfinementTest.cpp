// What an eBook's pages can reach, with the engine running real pages: no local file, and
// nothing taken out of the window (desktop, programs) unless the reader clicked for it.
// One eBook window serves the whole suite; each test loads its own pages.
#include "PageTestSupport.h"

#include "core/TempFiles.h"
#include "shell/MainWindow.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/HeldFramePages.h"
#include "shell/browser/PageBridge.h"
#include "shell/browser/PageConfinement.h"

#include <QComboBox>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fw::shell::test {
namespace {

constexpr char kSecret[] = "secret-4711";

// A real click of the reader on the element `id`, in the main document or in the frame
// `frame` of it (through the view's focus proxy, the widget the engine reads input from).
void ReaderClicks(BrowserView* browser, const QString& id, const QString& frame = {}) {
    const QString script =
        QStringLiteral("(function (id, frame) {"
                       "  var dx = 0, dy = 0, doc = document;"
                       "  if (frame) {"
                       "    var f = document.getElementById(frame);"
                       "    var fr = f.getBoundingClientRect();"
                       "    dx = fr.left + f.clientLeft; dy = fr.top + f.clientTop;"
                       "    doc = f.contentDocument;"
                       "  }"
                       "  var e = doc && doc.getElementById(id);"
                       "  if (!e) return [];"
                       "  var r = e.getBoundingClientRect();"
                       "  return [dx + r.left + 3, dy + r.top + 3];"
                       "})('%1', '%2')")
            .arg(id, frame);
    QVariantList at;
    WaitFor([&] {
        at = RunScript(browser, script).toList();
        return at.size() == 2;
    });
    ASSERT_EQ(at.size(), 2) << id.toStdString();
    QTest::mouseClick(browser->focusProxy(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(at[0].toInt(), at[1].toInt()));
}

bool NothingLeftTheWindow() {
    return TestDesktop().opened.isEmpty() && TestDesktop().programs.isEmpty() &&
           TestDesktop().selves.isEmpty();
}

class PageConfinementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        secretFile_ = TestFolder() + "/reader-secret.txt";
        QFile secret(QString::fromStdString(secretFile_));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write(kSecret);
        secret.close();
        const std::string fileUrl = "file://" + secretFile_;

        TestEBookSpec spec;
        spec.files = {
            {"/src/site/index.htm", "<title>Home</title>"},
            {"/src/site/docs/manual.pdf", "%PDF-1.4 stand-in"},
            // Every way a page's script has to read a local file.
            {"/src/site/local.htm",
             "<title>Local</title><img id=pic src='" + fileUrl + "'><iframe id=frame src='" +
                 fileUrl +
                 "'></iframe><script>"
                 "var seen = [];"
                 "try { var x = new XMLHttpRequest(); x.open('GET', '" +
                 fileUrl +
                 "', false); x.send(); seen.push('xhr:' + x.responseText); }"
                 "catch (e) { seen.push('xhr:refused'); }"
                 "function get(url) { return fetch(url).then(function (r) { return r.text(); })"
                 "  .then(function (t) { return t; }, function () { return 'refused'; }); }"
                 "Promise.all([get('" +
                 fileUrl + "'), get('fv32pp:" + secretFile_ +
                 "')]).then(function (r) {"
                 "  seen.push('fetch:' + r[0], 'scheme:' + r[1]);"
                 "  document.title = seen.join(' ');"
                 "});</script>"},
            // A frame's own load of a stored document, of a program link, of a web address.
            {"/src/site/frames.htm",
             "<title>Frames</title>"
             "<iframe id=pdf src='docs/manual.pdf' style='width:400px;height:120px'></iframe>"
             "<iframe id=prog src='>tools/run.sh' style='width:400px;height:120px'></iframe>"
             "<iframe id=web src='http://example.invalid/page' "
             "style='width:400px;height:120px'></iframe>"},
            // A page's script acting on its own.
            {"/src/site/go-web.htm", "<script>location.href = 'http://example.invalid/';</script>"},
            {"/src/site/go-program.htm", "<script>location.href = '>tools/run.sh';</script>"},
            {"/src/site/go-later.htm",
             "<title>Later</title><script>onload = function () {"
             "  setTimeout(function () { location.href = 'docs/manual.pdf'; }, 0); };</script>"},
            {"/src/site/go-click.htm",
             "<title>Click</title><a id=a href='>tools/run.sh'>run</a>"
             "<script>onload = function () { document.getElementById('a').click(); };</script>"},
            {"/src/site/go-form.htm", "<form id=f method=post action='http://example.invalid/f'>"
                                      "<input name=q value=1></form>"
                                      "<script>document.getElementById('f').submit();</script>"},
            {"/src/site/go-window.htm",
             "<script>var w = [window.open('http://example.invalid/w'), "
             "window.open('index.htm')];"
             "document.title = 'windows:' + w.filter(function (x) { return x; }).length;"
             "</script>"},
            // What the reader clicks.
            {"/src/site/click.htm",
             "<title>Reader</title>"
             "<p><a id=pdf href='docs/manual.pdf'>manual</a></p>"
             "<p><a id=prog href='>tools/run.sh one'>run</a></p>"
             "<p><a id=next href='next.htm'>next</a></p>"
             "<form method=get action='http://example.invalid/search'><input name=q value=x>"
             "<input type=submit id=send value=send></form>"
             "<iframe id=inner src='inner.htm' style='width:300px;height:80px'></iframe>"},
            {"/src/site/inner.htm", "<a id=web href='http://example.invalid/inner'>web</a>"},
            // How the engine names navigations.
            {"/src/site/refresh.htm",
             "<meta http-equiv=refresh content='0;url=http://example.invalid/r'>"},
            {"/src/site/framed.htm",
             "<title>Framed</title><iframe src='frame-script.htm'></iframe>"},
            {"/src/site/frame-script.htm",
             "<script>location.href = 'http://example.invalid/fs';</script>"},
            {"/src/site/next.htm",
             "<title>Next</title><script>onload = function () {"
             "  setTimeout(function () { location.href = 'http://example.invalid/n'; }, 0);"
             "};</script>"},
            // A page that gives itself the URL of a program link, then its title.
            {"/src/site/renamed.htm",
             "<script>history.replaceState(null, '', '%3Etools/run.sh%20one');"
             "document.title = 'Renamed';</script>"},
            {"/src/site/named-frame.htm",
             "<title>Named</title><iframe name=main src='index.htm'></iframe>"},
        };
        spec.tail.HomePage = "index.htm";
        spec.tail.SourceRoot = "/src/site";
        spec.id = NextEBookId();
        const std::string path = TestFolder() + "/confinement.ebook";
        WriteTestEBook(path, spec);

        UseFreshRegistry();
        form_ = new MainWindow(path, QStringList());
        form_->resize(900, 700);
        form_->show();
        ASSERT_TRUE(WaitFor([] { return form_->Shown(); }, 60000));
        ASSERT_TRUE(WaitFor([] { return form_->windowTitle() == "Home"; }, 60000));
    }
    static void TearDownTestSuite() {
        delete form_;
        form_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(form_);
        browser_ = Control<BrowserView>(*form_, "WebBrowser1");
        TestDesktop().Clear();
        TestPrompts().Clear();
    }

    // Shows a page of the eBook and waits for its title.
    void Show(const char* page, const QString& title) {
        browser_->NavigatePage(std::string("/src/site/") + page);
        ASSERT_TRUE(WaitFor([&] { return browser_->LocationName() == title; }))
            << page << ": " << browser_->LocationName().toStdString();
    }

    static inline std::string secretFile_;
    static inline MainWindow* form_ = nullptr;
    BrowserView* browser_ = nullptr;
};

TEST_F(PageConfinementTest, ScriptsReadNoLocalFile) {
    browser_->NavigatePage("/src/site/local.htm");
    ASSERT_TRUE(WaitFor([&] { return browser_->LocationName().startsWith("xhr:"); }))
        << browser_->LocationName().toStdString();
    EXPECT_EQ(browser_->LocationName().toStdString(), "xhr:refused fetch:refused scheme:refused");
    EXPECT_EQ(RunScript(browser_, "document.getElementById('pic').naturalWidth").toInt(), 0);
    // The frame of the file shows nothing of it, and the file went nowhere either.
    const QString frame =
        RunScript(browser_, "(function () { var d = document.getElementById('frame')"
                            ".contentDocument; return d ? d.documentElement.outerHTML : ''; })()")
            .toString();
    EXPECT_FALSE(frame.contains(kSecret)) << frame.toStdString();
    EXPECT_TRUE(NothingLeftTheWindow());
}

TEST_F(PageConfinementTest, FramesShowTheProgramsPageAndTheReaderMayOpenTheTarget) {
    Show("frames.htm", "Frames");
    const QString titles =
        QStringLiteral("['pdf', 'prog', 'web'].map(function (id) {"
                       "  var d = document.getElementById(id).contentDocument;"
                       "  return d && d.getElementById('fw-held-open') ? d.title : '';"
                       "}).join('|')");
    EXPECT_TRUE(WaitFor([&] {
        return RunScript(browser_, titles).toString() ==
               "manual.pdf|tools/run.sh|http://example.invalid/page";
    })) << RunScript(browser_, titles).toString().toStdString();
    EXPECT_TRUE(NothingLeftTheWindow());

    // The page's link opens the target when the reader clicks it.
    ReaderClicks(browser_, "fw-held-open", "pdf");
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().opened.isEmpty(); }));
    EXPECT_TRUE(TestDesktop().opened.first().toLocalFile().endsWith("/manual.pdf"));
    ReaderClicks(browser_, "fw-held-open", "prog");
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().programs.isEmpty(); }));
    EXPECT_TRUE(TestDesktop().programs.first().startsWith(
        QString::fromStdString(TestFolder() + "/tools/run.sh | ")));
    ReaderClicks(browser_, "fw-held-open", "web");
    ASSERT_TRUE(WaitFor([] { return TestDesktop().opened.size() == 2; }));
    EXPECT_EQ(TestDesktop().opened.last(), QUrl("http://example.invalid/page"));
}

TEST_F(PageConfinementTest, ScriptsOpenAndStartNothing) {
    QSignalSpy refused(browser_->Page(), &BrowserPage::NavigationRefused);
    // At load (the engine: a redirect), after load (link-clicked, form-submitted, but no
    // reader behind them), and through a scripted click.
    for (const char* page :
         {"go-web.htm", "go-program.htm", "go-form.htm", "go-later.htm", "go-click.htm"}) {
        SCOPED_TRACE(page);
        const int before = int(refused.size());
        browser_->NavigatePage(std::string("/src/site/") + page);
        ASSERT_TRUE(WaitFor([&] { return refused.size() > before; }));
        ASSERT_TRUE(browser_->WaitUntilIdle());
        EXPECT_TRUE(browser_->LocationURL().endsWith(QLatin1String(page)))
            << browser_->LocationURL().toStdString();
    }
    // Windows open only for the reader.
    Show("go-window.htm", "windows:0");
    EXPECT_TRUE(NothingLeftTheWindow());
    // The bridge to the program lives in the program's own isolated world: the page's
    // scripts do not see it.
    EXPECT_EQ(RunScript(browser_, "typeof qt").toString().toStdString(), "undefined");
}

TEST_F(PageConfinementTest, TheReadersClicksLeaveTheWindowAsBefore) {
    Show("click.htm", "Reader");
    ReaderClicks(browser_, "pdf");
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().opened.isEmpty(); }));
    const QString copy = TestDesktop().opened.first().toLocalFile();
    EXPECT_EQ(copy.toStdString(), TempFolder() + "/manual.pdf");

    ReaderClicks(browser_, "prog");
    ASSERT_TRUE(WaitFor([] { return !TestDesktop().programs.isEmpty(); }));
    EXPECT_EQ(
        TestDesktop().programs.first(),
        QString::fromStdString(TestFolder() + "/tools/run.sh | one | " + TestFolder() + "/tools"));

    ReaderClicks(browser_, "send");
    ASSERT_TRUE(WaitFor([] { return TestDesktop().opened.size() == 2; }));
    EXPECT_EQ(TestDesktop().opened.last(), QUrl("http://example.invalid/search?q=x"));

    ReaderClicks(browser_, "web", "inner");
    ASSERT_TRUE(WaitFor([] { return TestDesktop().opened.size() == 3; }));
    EXPECT_EQ(TestDesktop().opened.last(), QUrl("http://example.invalid/inner"));

    // The click that brought a page does not serve that page's script afterwards.
    QSignalSpy refused(browser_->Page(), &BrowserPage::NavigationRefused);
    ReaderClicks(browser_, "next");
    ASSERT_TRUE(WaitFor([&] { return !refused.isEmpty(); }));
    EXPECT_EQ(browser_->LocationName().toStdString(), "Next");
    EXPECT_EQ(TestDesktop().opened.size(), 3);
    EXPECT_EQ(TestDesktop().programs.size(), 1);
}

// The program's loads of a page that a page named (For::Page) take nothing out of the
// window, in the window or in a frame, however the engine names them; the same loads for
// the reader (a frame chosen in the program's controls) still do.
TEST_F(PageConfinementTest, LoadsForAPageLeaveNothing) {
    QSignalSpy refused(browser_->Page(), &BrowserPage::NavigationRefused);
    for (const char* path : {"/src/site/%3Etools/run.sh%20one", "/src/site/>tools/run.sh",
                             "/src/site/docs/manual.pdf"}) {
        SCOPED_TRACE(path);
        const int before = int(refused.size());
        browser_->NavigatePage(path, {}, BrowserView::For::Page);
        ASSERT_TRUE(WaitFor([&] { return refused.size() > before; }));
    }
    Show("named-frame.htm", "Named");
    browser_->NavigatePage("/src/site/%3Etools/run.sh", "main", BrowserView::For::Page);
    const QString held = QStringLiteral("(function () { var d = window.frames['main'].document;"
                                        "  return d && d.getElementById('fw-held-open') ? "
                                        "d.title : ''; })()");
    EXPECT_TRUE(WaitFor([&] { return RunScript(browser_, held).toString() == "tools/run.sh"; }));
    EXPECT_TRUE(NothingLeftTheWindow());
    browser_->NavigatePage("/src/site/%3Etools/run.sh", "main");
    EXPECT_TRUE(WaitFor([] { return !TestDesktop().programs.isEmpty(); }));
}

// The page history box keeps the URLs of the pages shown, which a page's script may change:
// an entry whose URL became a program link opens nothing.
TEST_F(PageConfinementTest, ThePageHistoryBoxOpensOnlyPages) {
    auto* box = Control<QComboBox>(*form_, "PageHistory");
    ASSERT_NE(box, nullptr);
    Show("renamed.htm", "Renamed");
    EXPECT_TRUE(browser_->LocationURL().endsWith("/src/site/%3Etools/run.sh one"))
        << browser_->LocationURL().toStdString();
    Show("index.htm", "Home");
    const int renamed = box->findText(QStringLiteral("Renamed"));
    ASSERT_GE(renamed, 0);
    emit box->activated(renamed); // the reader's choice
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(NothingLeftTheWindow());
    EXPECT_EQ(browser_->LocationName().toStdString(), "Home");
}

// The bridge serves the eBook's own documents only: while the page is one a program made
// (not of the content scheme), a call is dropped.
TEST_F(PageConfinementTest, TheBridgeAnswersOnlyTheEBooksDocuments) {
    auto* bridge = browser_->findChild<PageBridge*>();
    ASSERT_NE(bridge, nullptr);
    QSignalSpy links(browser_, &BrowserView::SpecialLinkClicked);
    bool loaded = false;
    const auto done = QObject::connect(browser_->page(), &QWebEnginePage::loadFinished,
                                       [&](bool) { loaded = true; });
    browser_->page()->setHtml(QStringLiteral("<title>Made</title>"));
    ASSERT_TRUE(WaitFor([&] { return loaded; }));
    QObject::disconnect(done);
    bridge->specialLink(QStringLiteral("#FWHISTORY"));
    EXPECT_EQ(links.size(), 0);
    Show("index.htm", "Home");
    bridge->specialLink(QStringLiteral("#FWHISTORY"));
    EXPECT_EQ(links.size(), 1);
}

// What the engine reports for each way a navigation can start, and what the page adds
// (the reader's input): the rules above rest on it.
TEST_F(PageConfinementTest, TheEngineNamesEachNavigationSo) {
    struct Seen {
        std::string url;
        EngineNavigation type;
        bool mainFrame, readerInput;
    };
    std::vector<Seen> seen;
    BrowserPage* page = browser_->Page();
    const auto decide = page->BeforeNavigate;
    // The window's own decision comes back however this test ends.
    const std::shared_ptr<void> restore(nullptr,
                                        [page, decide](void*) { page->BeforeNavigate = decide; });
    page->BeforeNavigate = [&](const QUrl& url, const NavigationSource& source) {
        seen.push_back(
            {url.toString().toStdString(), source.type, source.mainFrame, source.readerInput});
        return decide(url, source);
    };
    // The navigation to `url` as the engine named it; fails when there was none.
    auto named = [&](const std::string& url) {
        WaitFor([&] {
            for (const Seen& s : seen)
                if (s.url == url) return true;
            return false;
        });
        for (const Seen& s : seen)
            if (s.url == url) return s;
        ADD_FAILURE() << "no navigation to " << url;
        return Seen{url, EngineNavigation::Typed, true, true};
    };
    const std::string site = "fv32pp:/src/site/";
    struct Case {
        std::string url;
        EngineNavigation type;
        bool mainFrame, readerInput;
    };
    Show("framed.htm", "Framed");
    // The frame's script runs while the frame loads, which may end after the page: wait for
    // its navigation before the page goes.
    named("http://example.invalid/fs");
    browser_->NavigatePage("/src/site/refresh.htm");
    named("http://example.invalid/r");
    browser_->NavigatePage("/src/site/go-later.htm");
    named(site + "docs/manual.pdf");
    browser_->NavigatePage("/src/site/go-form.htm");
    named("http://example.invalid/f");
    Show("click.htm", "Reader");
    ReaderClicks(browser_, "send");
    ReaderClicks(browser_, "web", "inner");
    ReaderClicks(browser_, "pdf");
    const Case cases[] = {
        // The program's own load.
        {site + "framed.htm", EngineNavigation::Typed, true, false},
        // A frame's own load, and a script in the frame while it loads.
        {site + "frame-script.htm", EngineNavigation::Other, false, false},
        {"http://example.invalid/fs", EngineNavigation::Redirect, false, false},
        // A meta refresh; a script after load; a script's form at load.
        {"http://example.invalid/r", EngineNavigation::Redirect, true, false},
        {site + "docs/manual.pdf", EngineNavigation::LinkClicked, true, false},
        {"http://example.invalid/f", EngineNavigation::FormSubmitted, true, false},
        // The reader's form, and the reader's clicks in a frame and in the page.
        {"http://example.invalid/search?q=x", EngineNavigation::FormSubmitted, true, true},
        {"http://example.invalid/inner", EngineNavigation::LinkClicked, false, true},
    };
    for (const Case& c : cases) {
        const Seen s = named(c.url);
        EXPECT_EQ(s.type, c.type) << c.url;
        EXPECT_EQ(s.mainFrame, c.mainFrame) << c.url;
        EXPECT_EQ(s.readerInput, c.readerInput) << c.url;
    }
    WaitFor([&] { return TestDesktop().opened.size() == 3; });
    const Seen clicked = seen.back();
    EXPECT_EQ(clicked.url, site + "docs/manual.pdf");
    EXPECT_EQ(clicked.type, EngineNavigation::LinkClicked);
    EXPECT_TRUE(clicked.readerInput);
}

TEST(PageRequests, PagesReachTheContentSchemeAndTheNetworkOnlyWithConsent) {
    struct Case {
        const char* scheme;
        bool document;
        PageReach reach;
    };
    constexpr PageReach kPage = PageReach::Page, kNetwork = PageReach::Network,
                        kNever = PageReach::Never;
    const Case cases[] = {
        {"fv32pp", true, kPage},   {"fv32pp", false, kPage},      {"data", true, kPage},
        {"about", true, kPage},    {"blob", false, kPage},        {"https", false, kNetwork},
        {"http", false, kNetwork}, {"wss", false, kNetwork},      {"ws", false, kNetwork},
        {"http", true, kNever},    {"https", true, kNever},       {"ws", true, kNever},
        {"file", false, kNever},   {"file", true, kNever},        {"qrc", false, kNever},
        {"ftp", false, kNever},    {"chrome", false, kNever},     {"mailto", true, kNever},
        {"", false, kNever},       {"filesystem", false, kNever},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReachOfRequest(c.scheme, c.document), c.reach)
            << c.scheme << (c.document ? " document" : " resource");
}

TEST(PageRequests, HeldFramePagesNameTheirTargetOnly) {
    const QUrl target("fv32pp:/site/a.pdf");
    HeldFramePages held;
    EXPECT_FALSE(held.TakeRequest(target));
    held.Hold(target);
    // The held target's request, once (a fragment makes no difference).
    std::optional<QUrl> page = held.TakeRequest(QUrl("fv32pp:/site/a.pdf#p2"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->toString().startsWith("fv32pp:/.folioweaver-held/"));
    EXPECT_FALSE(held.TakeRequest(target));

    const QString html = QString::fromUtf8(HeldFramePages::PageHtml(
        QStringLiteral("<b>\"x\".pdf"), QUrl("fv32pp:/site/%22x%22.pdf?a=1&b=2")));
    EXPECT_TRUE(html.contains("&lt;b&gt;&quot;x&quot;.pdf")) << html.toStdString();
    EXPECT_TRUE(html.contains("href=\"fv32pp:/site/%22x%22.pdf?a=1&amp;b=2\""))
        << html.toStdString();
    EXPECT_FALSE(html.contains("<b>\""));
}

TEST(PageRequests, TheBridgeTakesOnlySpecialLinkNames) {
    PageBridge bridge;
    QStringList names;
    QObject::connect(&bridge, &PageBridge::SpecialLinkClicked,
                     [&](const QString& name) { names.append(name); });
    for (const char* given : {"#FWBACK", "fv32pp:/site/a.htm#FWBACK", "fv32pp:>run.sh",
                              "/etc/passwd", "#FWEXITX", "#FWPRINT"})
        bridge.specialLink(QString::fromLatin1(given));
    EXPECT_EQ(names, (QStringList{"#FWBACK", "#FWPRINT"}));
}

} // namespace
} // namespace fw::shell::test
