// No request of a page reaches a network address unless the reader allowed it for the
// eBook: every road a page has, tried against a server on 127.0.0.1 that records whatever
// arrives; the bar that asks once, its answer kept per eBook, and View > Options.
#include "PageTestSupport.h"
#include "RecordingServer.h"

#include "common/TempDir.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/ContentScheme.h"
#include "shell/dialogs/NetworkBar.h"
#include "shell/printing/StoredPagePrint.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace fw::shell::test {
namespace {

using reader::NetworkAnswer;

// Every road a page has to the network, at once, to `server`. The page's title becomes
// "settled" when every road it can watch has ended (loaded or failed) and the page's load
// is over, so that a test that expects nothing waits for the page instead of a clock.
std::string RoadsPage(const RecordingServer& server) {
    const std::string o = server.Origin().toStdString();
    const std::string ws = "ws://127.0.0.1:" + std::to_string(server.Port());
    const std::string udp = std::to_string(server.UdpPort());
    const std::string tcp = std::to_string(server.Port());
    return "<!doctype html><title>roads</title>"
           // Pictures, style sheets, imports, backgrounds, fonts, media, hints, icons.
           "<link rel=stylesheet href='" +
           o +
           "/css'>"
           "<style>@import url(" +
           o + "/import); body { background: url(" + o +
           "/bg) }"
           "@font-face { font-family: Far; src: url(" +
           o +
           "/font) } p { font-family: Far }"
           "</style>"
           "<link rel=prefetch href='" +
           o +
           "/prefetch'>"
           "<link rel=preload as=image href='" +
           o +
           "/preload'>"
           "<link rel=preconnect href='" +
           o + "'><link rel=dns-prefetch href='" + o +
           "'>"
           "<link rel=icon href='" +
           o +
           "/icon'>"
           "<p>text</p><img src='" +
           o +
           "/img'>"
           "<svg width=4 height=4><image href='" +
           o +
           "/svg' width=4 height=4></image></svg>"
           "<video src='" +
           o +
           "/video' autoplay muted></video>"
           "<audio src='" +
           o +
           "/audio' preload=auto></audio>"
           "<script src='" +
           o +
           "/script'></script>"
           // Frames: of the web, made in the page, navigated and submitting by script.
           "<iframe src='" +
           o +
           "/frame'></iframe>"
           "<iframe srcdoc=\"<img src='" +
           o +
           "/srcdoc'>\"></iframe>"
           "<iframe src=\"data:text/html,<img src='" +
           o +
           "/data'>\"></iframe>"
           "<iframe name=nav></iframe>"
           "<iframe srcdoc=\"<form id=f method=post action='" +
           o +
           "/form'><input name=q value=secret></form>"
           "<script>document.getElementById('f').submit()</script>\"></iframe>"
           "<script>"
           "var roads = [], ended = 0;"
           "function road(start) { roads.push(start); }"
           "function end() { if (++ended === roads.length) document.title = 'settled'; }"
           "road(function (done) { addEventListener('load', done); });"
           "road(function (done) { fetch('" +
           o +
           "/fetch').then(done, done); });"
           "road(function (done) { var x = new XMLHttpRequest(); x.onloadend = done;"
           "  x.open('POST', '" +
           o +
           "/xhr'); x.send('secret=1'); });"
           "road(function (done) { navigator.sendBeacon('" +
           o +
           "/beacon', 'secret'); done(); });"
           "road(function (done) { new WebSocket('" +
           ws +
           "/ws').onclose = done; });"
           "road(function (done) { var e = new EventSource('" +
           o +
           "/es');"
           "  e.onerror = function () { e.close(); done(); }; });"
           "road(function (done) { new FontFace('Near', 'url(" +
           o +
           "/fontface)').load()"
           "  .then(done, done); });"
           "road(function (done) { import('" +
           o +
           "/module').then(done, done); });"
           "function worker(code) { return URL.createObjectURL(new Blob([code])); }"
           "road(function (done) { new Worker(worker(\"fetch('" +
           o +
           "/worker')"
           ".then(function () { postMessage(1) }, function () { postMessage(0) })\"))"
           ".onmessage = done; });"
           "road(function (done) { new Worker(worker(\"var w = new WebSocket('" +
           ws +
           "/workerws'); w.onclose = function () { postMessage(1) }\")).onmessage = done; });"
           "road(function (done) { new Worker('worker.js').onmessage = done; });"
           "road(function (done) { new SharedWorker(worker(\"onconnect = function (e) {"
           " var p = e.ports[0]; fetch('" +
           o +
           "/shared').then(function () { p.postMessage(1) },"
           " function () { p.postMessage(0) }) }\")).port.onmessage = done; });"
           // Peer connections: UDP to a STUN server, TCP to a TURN server.
           "road(function (done) { var p = new RTCPeerConnection({ iceServers: ["
           "  { urls: 'stun:127.0.0.1:" +
           udp +
           "' },"
           "  { urls: 'turn:127.0.0.1:" +
           tcp +
           "?transport=tcp', username: 'u',"
           "    credential: 'secret' }] });"
           "  p.onicegatheringstatechange = function () {"
           "    if (p.iceGatheringState === 'complete') done(); };"
           "  p.createDataChannel('d');"
           "  p.createOffer().then(function (o) { return p.setLocalDescription(o); }); });"
           // A peer connection taken from a frame in the task that made it, before the
           // frame's document is set up: UDP to a STUN server still goes nowhere.
           "road(function (done) { var f = document.createElement('iframe');"
           "  document.body.appendChild(f);"
           "  var p = new f.contentWindow.RTCPeerConnection({ iceServers: ["
           "    { urls: 'stun:127.0.0.1:" +
           udp +
           "' }] });"
           "  p.onicegatheringstatechange = function () {"
           "    if (p.iceGatheringState === 'complete') done(); };"
           "  p.createDataChannel('d');"
           "  p.createOffer().then(function (o) { return p.setLocalDescription(o); }); });"
           "road(function (done) { frames['nav'].location = '" +
           o +
           "/framenav'; done(); });"
           "roads.forEach(function (start) { try { start(end); } catch (e) { end(); } });"
           "</script>";
}

// What arrives at the server when the roads are open (the request line's path; WebSocket
// handshakes are GET requests): each road is a real one.
const char* const kArrivingRoads[] = {
    "/css",    "/import",   "/bg",          "/font",   "/prefetch", "/preload",  "/icon",
    "/img",    "/svg",      "/video",       "/audio",  "/script",   "/srcdoc",   "/data",
    "/fetch",  "POST /xhr", "POST /beacon", "GET /ws", "/es",       "/fontface", "/module",
    "/worker", "/workerws", "/stored",      "/shared",
};

EBookIdBytes Id(uint8_t idByte) {
    EBookIdBytes id{};
    id[0] = 0xfe;
    id[15] = idByte;
    return id;
}

std::string NetworkKey(uint8_t idByte) {
    return BuildEBookKeys(Id(idByte)).networkKey;
}

class NetworkConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
        ASSERT_TRUE(server.Listening());
    }

    // An eBook (written once per name and identifier) of the roads page, a page with one
    // picture and one fetch, and a page without any.
    std::string WriteEBook(const char* name, uint8_t idByte) {
        TestEBookSpec spec;
        const std::string o = server.Origin().toStdString();
        spec.files = {
            {"/src/site/index.htm", "<title>home</title>"},
            {"/src/site/roads.htm", RoadsPage(server)},
            {"/src/site/worker.js", "fetch('" + o +
                                        "/stored').then(function () {"
                                        " postMessage(1) }, function () { postMessage(0) })"},
            {"/src/site/picture.htm",
             "<title>picture</title><img id=pic src='" + o +
                 "/picture'><script>"
                 "fetch('" +
                 o +
                 "/fetched').then(function () { document.title = 'fetched' },"
                 " function () { document.title = 'refused' })</script>"},
        };
        spec.tail.HomePage = "index.htm";
        spec.tail.SourceRoot = "/src/site";
        spec.id = Id(idByte);
        const std::string path = TestFolder() + "/" + name + ".ebook";
        WriteTestEBook(path, spec);
        return path;
    }

    // The window on the eBook, once its first page (`title`) is shown: an eBook started
    // again opens the page it was left on.
    std::unique_ptr<MainWindow> Open(const std::string& path, const char* title = "home") {
        auto form = std::make_unique<MainWindow>(path, QStringList());
        form->show();
        EXPECT_TRUE(WaitFor([&] { return form->Shown(); }, 60000));
        EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == title; }, 60000));
        return form;
    }

    // Shows the page and waits for its title.
    static void Show(MainWindow& form, const char* page, const char* title) {
        Browser(form)->NavigatePage(std::string("/src/site/") + page);
        EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == title; }))
            << page << ": " << form.windowTitle().toStdString();
    }

    // The roads page, shown until every road it watches has ended, and a little more for
    // what it cannot watch (beacons, hints).
    void TryEveryRoad(MainWindow& form) {
        Show(form, "index.htm", "home");
        Show(form, "roads.htm", "settled");
        WaitFor([] { return false; }, 500);
    }

    static NetworkBar& Bar(const MainWindow& form) {
        auto* bar = Control<NetworkBar>(form, "NetworkBar");
        EXPECT_NE(bar, nullptr);
        return *bar;
    }

    RecordingServer server;
};

// With no answer nothing arrives on any road, and the bar asks once, naming the host of the
// first request; Block keeps everything shut (and asks no more); Allow through the bar opens
// every road the program lets a page have, the page reloaded at once.
TEST_F(NetworkConsentTest, NothingArrivesUntilTheReaderAllows) {
    auto form = Open(WriteEBook("roads", 1));
    NetworkBar& bar = Bar(*form);
    QSignalSpy asked(&bar, &NetworkBar::Asked);
    EXPECT_TRUE(bar.isHidden());

    TryEveryRoad(*form);
    EXPECT_TRUE(server.Untouched()) << server.requests.join('\n').toStdString();
    ASSERT_TRUE(WaitFor([&] { return asked.size() == 1; }));
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(Control<QLabel>(*form, "lNetworkQuestion")->text(),
              QStringLiteral("This eBook wants to reach 127.0.0.1"));
    // A line above the page, however tall the window: the page keeps the room.
    form->resize(1024, 768);
    EXPECT_TRUE(WaitFor([&] { return bar.height() <= bar.sizeHint().height(); }))
        << bar.height() << " against " << bar.sizeHint().height();
    // Another page trying again: still refused, not asked again.
    Show(*form, "picture.htm", "refused");
    TryEveryRoad(*form);
    EXPECT_TRUE(server.Untouched());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(TestDesktop().opened.isEmpty());

    Control<QPushButton>(*form, "bNetworkBlock")->click();
    EXPECT_TRUE(bar.isHidden());
    TryEveryRoad(*form);
    Show(*form, "picture.htm", "refused");
    EXPECT_TRUE(server.Untouched());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(bar.isHidden());

    // Asked again (the options' "ask first"), then allowed through the bar: the page shown
    // reloads, and its picture and fetch arrive.
    bar.Choose(NetworkAnswer::Unasked);
    Show(*form, "picture.htm", "refused");
    ASSERT_TRUE(WaitFor([&] { return asked.size() == 2; }));
    Control<QPushButton>(*form, "bNetworkAllow")->click();
    EXPECT_TRUE(bar.isHidden());
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "fetched"; }));
    EXPECT_TRUE(WaitFor([&] { return server.Saw("GET /picture"); }))
        << server.requests.join('\n').toStdString();
    EXPECT_TRUE(WaitFor([&] { return server.Saw("GET /fetched"); }));

    server.Clear();
    Show(*form, "index.htm", "home");
    Show(*form, "roads.htm", "settled");
    for (const char* road : kArrivingRoads)
        EXPECT_TRUE(WaitFor([&] { return server.Saw(QString::fromLatin1(road)); }, 5000))
            << road << " did not arrive:\n"
            << server.requests.join('\n').toStdString();
    // Peer connections stay shut (no UDP at all, and no TCP to the TURN server).
    EXPECT_EQ(server.datagrams, 0);
    EXPECT_TRUE(server.OnlyHttp()) << server.requests.join('\n').toStdString();
    // Documents of the web never load in the window, allowed or not.
    EXPECT_FALSE(server.Saw("/frame"));
    EXPECT_FALSE(server.Saw("/framenav"));
    EXPECT_FALSE(server.Saw("/form"));
    EXPECT_EQ(asked.size(), 2);
}

// The answer is the eBook's: kept across a restart of the window, and not another eBook's.
// View > Options shows it and changes it, Cancel changes nothing.
TEST_F(NetworkConsentTest, TheAnswerIsKeptPerEBookAndTheOptionsChangeIt) {
    const std::string mine = WriteEBook("mine", 2), other = WriteEBook("other", 3);
    {
        auto form = Open(mine);
        Show(*form, "picture.htm", "refused");
        TestPrompts().dialogAnswers.push_back([](QDialog& dialog) {
            auto* network = Control<QComboBox>(dialog, "cbNetwork");
            EXPECT_EQ(network->currentIndex(), int(NetworkAnswer::Unasked));
            EXPECT_EQ(Control<QLabel>(dialog, "lNetworkHosts")->text(),
                      QStringLiteral("Tried: 127.0.0.1"));
            network->setCurrentIndex(int(NetworkAnswer::Allowed));
            return int(QDialog::Rejected);
        });
        Item(*form, "mOptions")->trigger();
        EXPECT_EQ(Bar(*form).Answer(), NetworkAnswer::Unasked);
        WaitFor([] { return false; }, 300);
        EXPECT_TRUE(server.Untouched());

        TestPrompts().dialogAnswers.push_back([](QDialog& dialog) {
            Control<QComboBox>(dialog, "cbNetwork")->setCurrentIndex(int(NetworkAnswer::Allowed));
            return int(QDialog::Accepted);
        });
        Item(*form, "mOptions")->trigger();
        EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "fetched"; }));
        EXPECT_TRUE(WaitFor([&] { return server.Saw("GET /picture"); }));
        EXPECT_TRUE(Bar(*form).isHidden());
        form->close();
    }
    EXPECT_EQ(reader::LoadNetworkAnswer(Registry(), NetworkKey(2), "Allowed"),
              NetworkAnswer::Allowed);
    EXPECT_FALSE(Registry().KeyExists(NetworkKey(3)));

    // The same eBook again, at the page it was left on: allowed at once, never asked.
    server.Clear();
    {
        auto form = Open(mine, "fetched");
        QSignalSpy asked(&Bar(*form), &NetworkBar::Asked);
        Show(*form, "picture.htm", "fetched");
        EXPECT_TRUE(WaitFor([&] { return server.Saw("GET /picture"); }));
        EXPECT_EQ(asked.size(), 0);
        // Blocked through the options: the page reloads and reaches nothing more.
        TestPrompts().dialogAnswers.push_back([](QDialog& dialog) {
            auto* network = Control<QComboBox>(dialog, "cbNetwork");
            EXPECT_EQ(network->currentIndex(), int(NetworkAnswer::Allowed));
            network->setCurrentIndex(int(NetworkAnswer::Blocked));
            return int(QDialog::Accepted);
        });
        server.Clear();
        Item(*form, "mOptions")->trigger();
        EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "refused"; }));
        TryEveryRoad(*form);
        EXPECT_TRUE(server.Untouched()) << server.requests.join('\n').toStdString();
        EXPECT_EQ(asked.size(), 0);
    }

    // Another eBook: not allowed by the first one's answer, and asked.
    server.Clear();
    auto form = Open(other);
    QSignalSpy asked(&Bar(*form), &NetworkBar::Asked);
    Show(*form, "picture.htm", "refused");
    EXPECT_TRUE(WaitFor([&] { return asked.size() == 1; }));
    EXPECT_TRUE(server.Untouched());
}

// The authoring window's preview asks the same way, about "this page", and keeps the answer
// per source page: another page opened for preview is asked about on its own. Each page
// reaches paths of its own and names itself in its title, so that what arrives and what is
// shown is known to be the page's. The answer in force changes before the next page's
// first request can come: the engine asks about a page's requests before the window hears
// that its load started.
TEST_F(NetworkConsentTest, ThePreviewAsksPerSourcePage) {
    const std::string root = TestFolder() + "/preview-network";
    const std::string o = server.Origin().toStdString();
    const std::string first = root + "/site/first.htm", second = root + "/site/second.htm";
    fw::test::WriteFile(root + "/program/folioweaver", "driver stand-in\n");
    for (const char* name : {"first", "second"})
        fw::test::WriteFile(root + "/site/" + name + ".htm",
                            std::string("<title>page</title><img src='") + o + "/" + name +
                                "/picture'><script>fetch('" + o + "/" + name +
                                "/fetched').then(function () { document.title = '" + name +
                                " fetched' }, function () { document.title = '" + name +
                                " refused' })</script>");
    auto form = std::make_unique<MainWindow>(root + "/program/folioweaver",
                                             QStringList{QString::fromStdString(first)});
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->Shown(); }, 60000));
    reader::NetworkConsent& consent = Control<BrowserHost>(*form, "HostPanel")->Profile().Consent();
    QSignalSpy asked(&Bar(*form), &NetworkBar::Asked);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "first refused"; }));
    ASSERT_TRUE(WaitFor([&] { return asked.size() == 1; }));
    EXPECT_EQ(Control<QLabel>(*form, "lNetworkQuestion")->text(),
              QStringLiteral("This page wants to reach 127.0.0.1"));
    EXPECT_TRUE(server.Untouched());
    Control<QPushButton>(*form, "bNetworkAllow")->click();
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "first fetched"; }));
    EXPECT_TRUE(WaitFor([&] { return server.Saw("GET /first/picture"); }));
    EXPECT_EQ(reader::LoadNetworkAnswer(Registry(), kPreviewNetworkKey, first),
              NetworkAnswer::Allowed);

    // Another page: its own question. The first page's answer is out of force as soon as
    // the second is asked for, before the event loop runs again.
    server.Clear();
    TestPrompts().fileAnswers = {QString::fromStdString(second)};
    Item(*form, "mOpen")->trigger();
    EXPECT_EQ(consent.Answer(), NetworkAnswer::Unasked);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "second refused"; }))
        << form->windowTitle().toStdString() << "\n"
        << server.requests.join('\n').toStdString();
    EXPECT_TRUE(WaitFor([&] { return asked.size() == 2; }));
    EXPECT_TRUE(server.Untouched()) << server.requests.join('\n').toStdString();
    Control<QPushButton>(*form, "bNetworkBlock")->click();
    EXPECT_EQ(reader::LoadNetworkAnswer(Registry(), kPreviewNetworkKey, second),
              NetworkAnswer::Blocked);

    // And the first page again: allowed, not asked.
    TestPrompts().fileAnswers = {QString::fromStdString(first)};
    Item(*form, "mOpen")->trigger();
    EXPECT_EQ(consent.Answer(), NetworkAnswer::Allowed);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle() == "first fetched"; }));
    EXPECT_TRUE(WaitFor([&] { return server.Saw("GET /first/fetched"); }));
    EXPECT_FALSE(server.Saw("/second/"));
    EXPECT_EQ(asked.size(), 2);
}

// `folioweaver print` has no one to ask: its page reaches nothing, whatever the reader
// answered in the eBook's window.
TEST_F(NetworkConsentTest, APrintedPageReachesNothing) {
    const std::string path = WriteEBook("printed", 4);
    {
        Registry registry;
        reader::SaveNetworkAnswer(registry, NetworkKey(4), "Allowed", NetworkAnswer::Allowed);
    }
    const std::string pdf = TestFolder() + "/printed.pdf";
    const std::string fault = PrintStoredPage(path, "/src/site/picture.htm", reader::PageSetup{},
                                              std::make_unique<OutputFile>(pdf, OutputOptions{}));
    EXPECT_EQ(fault, "");
    EXPECT_TRUE(std::filesystem::exists(pdf));
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(server.Untouched()) << server.requests.join('\n').toStdString();
}

} // namespace
} // namespace fw::shell::test
