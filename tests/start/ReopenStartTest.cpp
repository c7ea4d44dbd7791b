// A compiled eBook started again opens the page it was left on, also when the first copy
// was ended by SIGTERM (the end of a desktop session): it ends cleanly, keeping the place.
#include "app/AppTestUtil.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace fw {
namespace {

using fw::test::RunProgram;
using fw::test::TempDir;
using fw::test::WriteFile;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(60);

// `book` started as a program with `args`, without a screen; the signals at their default.
pid_t StartBook(const std::string& book, const std::vector<std::string>& args,
                const std::string& registry) {
    return fw::test::StartWithDefaultSignals(
        book, args,
        {"FOLIOWEAVER_REGISTRY=" + registry, "QT_QPA_PLATFORM=offscreen",
         "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"},
        {"FOLIOWEAVER_", "QT_QPA_PLATFORM=", "QTWEBENGINE_CHROMIUM_FLAGS="}, "/dev/null",
        "/dev/null");
}

// The page the eBook's reopen key holds (the eBook's key is the only one below the
// presentation key).
std::string KeptPage(const std::string& registry) {
    Registry store(registry);
    const std::string presentation = "\\Software\\Corvane\\Fv98\\Presentation\\";
    for (const std::string& book : store.SubKeyNames(presentation))
        return store.ReadString(presentation + book + "\\Reopen", "Page");
    return {};
}

TEST(ReopenStart, ThePageLeftIsOpenedAgainAlsoAfterSigterm) {
    TempDir dir, scratch;
    const std::string registry = scratch / "registry.db";
    WriteFile(dir / "site/index.htm", "<title>Home</title><p>home</p>");
    WriteFile(dir / "site/guide/other.htm", "<title>Other</title><p>other</p>");
    const std::string book = dir / "reopen-book";
    ASSERT_EQ(RunProgram({"compile", dir / "site/index.htm", "-o", book}, registry, scratch.path())
                  .status,
              0);
    const std::string other = dir / "site/guide/other.htm";

    // The first copy shows the page named and keeps it; SIGTERM ends it with status 0.
    const pid_t pid = StartBook(book, {"guide/other.htm"}, registry);
    ASSERT_GT(pid, 0);
    const auto end = Clock::now() + kPatience;
    while (Clock::now() < end && KeptPage(registry) != other)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(KeptPage(registry), other);
    ::kill(pid, SIGTERM);
    int status = 0;
    while (Clock::now() < end && ::waitpid(pid, &status, WNOHANG) != pid)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (Clock::now() >= end) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the eBook did not end on SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The second copy, with no page named, opens that page again: had it shown the home
    // page, the home page would be kept now.
    const fw::test::RunResult second =
        RunProgram({}, registry, scratch.path(),
                   "QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox "
                   "FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE=1 ",
                   book);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(KeptPage(registry), other);
}

} // namespace
} // namespace fw
