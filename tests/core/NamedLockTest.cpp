#include "core/NamedLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string UniqueName(const char* what) {
    return std::string("FwTest") + what + std::to_string(getpid());
}

TEST(NamedLock, ExcludesOtherHoldersUntilReleased) {
    const std::string name = UniqueName("Excl");
    fw::NamedLock first(name, 1000);
    ASSERT_TRUE(first.Acquired());
    {
        const auto t0 = std::chrono::steady_clock::now();
        fw::NamedLock second(name, 50);
        EXPECT_FALSE(second.Acquired());
        EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(50));
        fw::NamedLock once(name, 0);
        EXPECT_FALSE(once.Acquired());
    }
    fw::NamedLock other(UniqueName("Other"), 0); // another name is another lock
    EXPECT_TRUE(other.Acquired());
    first.Release();
    fw::NamedLock third(name, 0);
    EXPECT_TRUE(third.Acquired());
}

TEST(NamedLock, KeptLockFileExcludesLikeANamedLock) {
    const std::string name = UniqueName("Kept");
    fw::NamedLockFile kept(name);
    for (int round = 0; round < 3; ++round) { // the file stays open between rounds
        ASSERT_TRUE(kept.Lock(1000));
        EXPECT_FALSE(fw::NamedLock(name, 0).Acquired());
        fw::NamedLockFile another(name);
        EXPECT_FALSE(another.Lock(20));
        kept.Unlock();
        EXPECT_TRUE(fw::NamedLock(name, 0).Acquired());
    }
    fw::NamedLock held(name, 0);
    ASSERT_TRUE(held.Acquired());
    EXPECT_FALSE(kept.Lock(0));
    held.Release();
    EXPECT_TRUE(kept.Lock(0));
}

TEST(NamedLock, LockFileLiesInAPrivateFolder) {
    const std::string path = fw::NamedLock::LockFilePath("../evil/Name with spaces");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "_.._evil_Name_with_spaces.lock");
    struct stat st;
    const std::string dir = path.substr(0, path.rfind('/'));
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 0022, 0u);
}

TEST(NamedLock, WaitsForAnotherProcessAndOutlivesItsDeath) {
    const std::string name = UniqueName("Proc");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        fw::NamedLock held(name, 1000);
        const char c = held.Acquired() ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        usleep(300 * 1000);
        _exit(0); // the lock is released by the kernel, no destructor runs
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        fw::NamedLock busy(name, 20);
        EXPECT_FALSE(busy.Acquired());
    }
    const auto t0 = std::chrono::steady_clock::now();
    fw::NamedLock waited(name, 5000);
    EXPECT_TRUE(waited.Acquired());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(4000));
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]);
    close(ready[1]);
}

} // namespace
