// Faults found reading real sites: pages that must keep working in the viewer.
#include "PageTestSupport.h"

#include "shell/browser/EngineSwitches.h"

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

class PageFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFreshRegistry();
        TestPrompts().Clear();
        TestDesktop().Clear();
    }
};

// A page whose script walks pages in a frame, the next one a few milliseconds after each
// load: every navigation must be made (or refused) and reported. The engine drops a frame's
// navigations after its 200th within ten seconds unless the program switches that off, and
// the walk then waits for ever.
TEST_F(PageFaultsTest, AFastWalkThroughPagesInAFrameAlwaysEnds) {
    constexpr int kLoads = 230;
    std::vector<StoredFile> files = {
        {"/src/site/index.htm", "<title>walk</title><iframe id=f></iframe><script>"
                                "var pages = ['a.htm', 'b.htm', 'c.htm'], loads = 0;"
                                "var f = document.getElementById('f');"
                                "f.addEventListener('load', function () {"
                                "  if (++loads >= " +
                                    std::to_string(kLoads) +
                                    ") { document.title = 'walked ' + loads; return; }"
                                    "  setTimeout(function () { f.src = pages[loads % 3]; }, 5);"
                                    "});"
                                    "f.src = pages[0];</script>"},
    };
    for (const char* page : {"a", "b", "c"})
        files.push_back({std::string("/src/site/") + page + ".htm",
                         std::string("<title>") + page + "</title>" + page});
    auto form = OpenPages(files, nullptr);
    EXPECT_TRUE(WaitFor(
        [&] { return form->windowTitle() == QStringLiteral("walked %1").arg(kLoads); }, 60000))
        << form->windowTitle().toStdString();
}

// Scripts load the eBook's own files with fetch() (the engine alone refuses fetch() of the
// scheme); other URLs still go to the engine's fetch().
TEST_F(PageFaultsTest, FetchOfStoredFilesWorks) {
    auto form = OpenPages(
        {{"/src/site/index.htm",
          "<title>start</title><script>"
          "var seen = [];"
          "fetch('data/values.json').then(function (r) {"
          "  seen.push(r.status + ' ' + r.ok + ' ' + /json/.test(r.headers.get('content-type')));"
          "  return r.json(); })"
          ".then(function (d) { seen.push('value ' + d.value);"
          "  return fetch(new Request('notes.txt')); })"
          ".then(function (r) { return r.text(); })"
          ".then(function (t) { seen.push('text ' + t);"
          "  return fetch('missing.json').then(function () { seen.push('missing resolved'); },"
          "    function (e) { seen.push('missing ' + e.name); }); })"
          ".then(function () { return fetch('data:text/plain,inline'); })"
          ".then(function (r) { return r.text(); })"
          ".then(function (t) { seen.push('data ' + t); document.title = seen.join(' | '); },"
          "  function (e) { document.title = 'failed ' + e; });"
          "</script>"},
         {"/src/site/data/values.json", "{\"value\": 42}"},
         {"/src/site/notes.txt", "plain notes"}},
        nullptr);
    EXPECT_TRUE(WaitFor([&] { return form->windowTitle().contains(" | "); }));
    EXPECT_EQ(form->windowTitle().toStdString(),
              "200 true true | value 42 | text plain notes | missing TypeError | data inline");
}

// A page without a title of its own (a text file, a picture) is named in the window title
// by its file below the source folder, never by its internal URL. A picture may go on to
// take the engine's own title for it, its name and size, once it has been decoded.
TEST_F(PageFaultsTest, PagesWithoutATitleAreNamedByTheirFile) {
    auto form = OpenPages({{"/src/site/index.htm", "<title>Home</title>"},
                           {"/src/site/docs/read me.txt", "some notes"},
                           {"/src/site/pictures/dot.png", EncodedImage(2, 2, "PNG")}},
                          "Home");
    struct Case {
        const char* file;
        QStringList titles; // what the window may be called once the page has loaded
    };
    const Case cases[] = {
        {"docs/read me.txt", {"docs/read me.txt"}},
        {"pictures/dot.png", {"pictures/dot.png", QString::fromUtf8("dot.png (2×2)")}},
    };
    for (const Case& c : cases) {
        Browser(*form)->NavigatePage(std::string("/src/site/") + c.file);
        EXPECT_TRUE(WaitFor([&] {
            return !Browser(*form)->Busy() && c.titles.contains(form->windowTitle());
        })) << form->windowTitle().toStdString();
    }
}

// The program's switches join those of the environment, once, and the program's value of
// a switch stands; the environment's script engine flags stand instead of the program's.
TEST(EngineSwitches, JoinTheEnvironmentsOnce) {
    const std::string flooding = "--disable-ipc-flooding-protection",
                      udp = "--force-webrtc-ip-handling-policy=disable_non_proxied_udp",
                      js = "--js-flags=--optimize-for-size";
    const struct {
        std::string environment, switches;
    } cases[] = {
        {"", flooding + " " + udp + " " + js},
        {"--no-sandbox", "--no-sandbox " + flooding + " " + udp + " " + js},
        {flooding + " --no-sandbox", flooding + " --no-sandbox " + udp + " " + js},
        {"  --no-sandbox   " + udp + " " + flooding,
         "--no-sandbox " + udp + " " + flooding + " " + js},
        {"--force-webrtc-ip-handling-policy=default --no-sandbox",
         "--no-sandbox " + flooding + " " + udp + " " + js},
        {"--force-webrtc-ip-handling-policy", flooding + " " + udp + " " + js},
        {js + " --no-sandbox", js + " --no-sandbox " + flooding + " " + udp},
        {"--js-flags=--expose-gc", "--js-flags=--expose-gc " + flooding + " " + udp},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineSwitches(c.environment), c.switches) << c.environment;
}

} // namespace
} // namespace fw::shell::test
