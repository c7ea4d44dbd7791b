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

// The program's switches join those of the environment, once.
TEST(EngineSwitches, JoinTheEnvironmentsOnce) {
    EXPECT_EQ(EngineSwitches(""), "--disable-ipc-flooding-protection");
    EXPECT_EQ(EngineSwitches("--no-sandbox"), "--no-sandbox --disable-ipc-flooding-protection");
    EXPECT_EQ(EngineSwitches("--disable-ipc-flooding-protection --no-sandbox"),
              "--disable-ipc-flooding-protection --no-sandbox");
}

} // namespace
} // namespace fw::shell::test
