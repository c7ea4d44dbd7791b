// A compiled eBook started again opens the page it was left on, also when the first copy
// was ended by SIGTERM (the end of a desktop session): it ends cleanly, keeping the place.
#include "app/AppTestUtil.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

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
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, stops;
    sigemptyset(&none);
    sigemptyset(&stops);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &stops);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> env = {"FOLIOWEAVER_REGISTRY=" + registry, "QT_QPA_PLATFORM=offscreen",
                                    "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("FOLIOWEAVER_") && !entry.starts_with("QT_QPA_PLATFORM=") &&
            !entry.starts_with("QTWEBENGINE_CHROMIUM_FLAGS="))
            env.push_back(entry);
    }
    std::vector<char*> envp, argv;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copies = args;
    copies.insert(copies.begin(), book);
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, book.c_str(), &files, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return error == 0 ? pid : -1;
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
