// A command stopped by SIGINT, SIGTERM or SIGHUP while it writes its output: the stop is
// taken at once, the temporary file is removed, one line says what was stopped, and the
// program ends by the signal.
#include "AppTestUtil.h"
#include "authoring/AuthoringTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace fw {
namespace {

using fw::test::ReadText;
using fw::test::TempDir;
using fw::test::WriteFile;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(30);

// The program started with `args`, its output going to files in `scratch`.
pid_t Start(const std::vector<std::string>& args, const std::string& registry,
            const std::string& scratch) {
    return fw::test::StartWithDefaultSignals(FW_PROGRAM, args, {"FOLIOWEAVER_REGISTRY=" + registry},
                                             {"FOLIOWEAVER_REGISTRY="}, scratch + "/stdout",
                                             scratch + "/stderr");
}

// True once `folder` holds a name beginning with `prefix`, within the patience.
bool WaitForName(const std::string& folder, const std::string& prefix) {
    const auto end = Clock::now() + kPatience;
    while (Clock::now() < end) {
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().starts_with(prefix)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The wait status of `pid`, or -1 when it did not end within the patience (it is then
// killed).
int WaitForEnd(pid_t pid) {
    const auto end = Clock::now() + kPatience;
    int status = 0;
    while (Clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StopSignals, AStopRemovesTheTemporaryOutputAndEndsByTheSignal) {
    struct Case {
        const char* command;
        int sig;
        const char* name;
    };
    const Case cases[] = {
        {"compile", SIGINT, "SIGINT"},
        {"compile", SIGTERM, "SIGTERM"},
        {"compile", SIGHUP, "SIGHUP"},
        {"pack", SIGTERM, "SIGTERM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.name);
        TempDir dir;
        const std::string registry = dir / "registry.db";
        const std::string page = dir / "site/index.htm";
        WriteFile(page, "<title>t</title>");
        WriteFile(dir / "site/a.txt", std::string(100000, 'a'));
        const std::string earlier("an earlier eBook\xEF\x51\x2A\x01", 20); // its trailer
        WriteFile(dir / "out/book", earlier);
        // Coding this takes seconds: the stop comes in the middle of it.
        std::vector<std::string> args = {"compile", page, "-o", dir / "out/book"};
        WriteFile(dir / "site/big.txt", fw::test::SampleText(40 << 20));
        if (std::string(c.command) == "pack")
            args = {"pack", dir / "site/big.txt", dir / "out/book"};
        const pid_t pid = Start(args, registry, dir.path());
        ASSERT_GT(pid, 0);
        const bool started = WaitForName(dir / "out", ".book.");
        ::kill(pid, c.sig);
        const int status = WaitForEnd(pid);
        ASSERT_TRUE(started);
        ASSERT_NE(status, -1) << "the stop was not taken";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
        EXPECT_EQ(ReadText(dir / "stderr"), "folioweaver " + std::string(c.command) +
                                                ": stopped by " + c.name + "; " +
                                                (dir / "out/book") + " left as it was\n");
        EXPECT_EQ(ReadText(dir / "out/book"), earlier);
        EXPECT_EQ(Names(dir / "out"), std::vector<std::string>{"book"});
    }
}

} // namespace
} // namespace fw
