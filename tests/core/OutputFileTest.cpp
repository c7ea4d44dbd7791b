#include "core/OutputFile.h"
#include "common/ScopedEnv.h"
#include "common/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fw {
namespace {

namespace fs = std::filesystem;
using fw::test::ReadText;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The process's umask for the length of a test.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(OutputFile, ReplacesTheTargetOnlyWhenCommitted) {
    TempDir dir;
    const std::string target = dir / "out.bin";
    WriteFile(target, "earlier");
    {
        OutputFile out(target, {});
        out.Write(Bytes("new "));
        out.Write(Bytes("bytes"));
        EXPECT_EQ(ReadText(target), "earlier");
        EXPECT_EQ(Names(dir.path()).size(), 2u); // the target and a hidden temporary file
        out.Commit();
    }
    EXPECT_EQ(ReadText(target), "new bytes");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"out.bin"});

    // Not committed (a failure on the way): the target stays, nothing is left beside it.
    {
        OutputFile out(target, {});
        out.Write(Bytes("half"));
    }
    EXPECT_EQ(ReadText(target), "new bytes");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"out.bin"});

    // Patching what was written, and a name as long as a name may be.
    const std::string longName(255, 'n');
    {
        OutputFile out(dir / longName, {});
        out.Write(Bytes("xxxx tail"));
        out.Seek(0);
        out.Write(Bytes("head"));
        EXPECT_EQ(out.Size(), 9u);
        out.Commit();
    }
    EXPECT_EQ(ReadText(dir / longName), "head tail");
}

TEST(OutputFile, ModeFollowsTheUmaskExceptForPrivateFiles) {
    TempDir dir;
    struct Case {
        OutputMode mode;
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {OutputMode::Regular, 022, 0644},    {OutputMode::Regular, 027, 0640},
        {OutputMode::Executable, 022, 0755}, {OutputMode::Executable, 077, 0700},
        {OutputMode::Private, 0, 0600},      {OutputMode::Private, 022, 0600},
    };
    for (const auto& c : cases) {
        const std::string target = dir / "file";
        // An earlier file of another mode is replaced, mode and all.
        WriteFile(target, "earlier");
        ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
        Umask mask(c.umask);
        OutputOptions options;
        options.Mode = c.mode;
        OutputFile out(target, options);
        out.Write(Bytes("x"));
        out.Commit();
        EXPECT_EQ(ModeOf(target), c.expected) << int(c.mode) << " umask " << c.umask;
    }
}

TEST(OutputFile, RefusesTargetsThatAreNotRegularFilesAndWritesNothingThrough) {
    TempDir dir;
    WriteFile(dir / "elsewhere/victim", "victim");
    fs::create_directories(dir / "folder");
    fs::create_symlink(dir / "elsewhere/victim", dir / "link");
    fs::create_symlink(dir / "elsewhere/missing", dir / "dangling");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* kind;
    };
    std::vector<Case> cases = {{"folder", "a folder"},
                               {"link", "a symbolic link"},
                               {"dangling", "a symbolic link"},
                               {"fifo", "a FIFO"}};
    // A device node needs the right to make one.
    if (::mknod((dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        cases.push_back({"device", "a device"});
    const auto before = Names(dir.path());
    for (const auto& c : cases) {
        try {
            OutputFile out(dir / c.name, {});
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(dir / c.name)) << c.name;
            EXPECT_THAT(e.what(), HasSubstr(c.kind)) << c.name;
        }
    }
    EXPECT_EQ(Names(dir.path()), before);
    EXPECT_EQ(ReadText(dir / "elsewhere/victim"), "victim");
    EXPECT_FALSE(fs::exists(dir / "elsewhere/missing"));

    // Something put at the target while the file is written is not replaced either.
    {
        OutputFile out(dir / "late", {});
        out.Write(Bytes("x"));
        ASSERT_EQ(::mkfifo((dir / "late").c_str(), 0600), 0);
        EXPECT_THROW(out.Commit(), std::runtime_error);
    }
    EXPECT_EQ(fs::status(dir / "late").type(), fs::file_type::fifo);
    EXPECT_EQ(Names(dir.path()).size(), before.size() + 1);
}

TEST(OutputFile, AnInputIsNeverReplacedAndAHardLinkLeavesTheOtherNameAlone) {
    TempDir dir;
    WriteFile(dir / "input", "input");
    fs::create_hard_link(dir / "input", dir / "second-name");
    OutputOptions options;
    options.Inputs = {*IdentifyFile(dir / "input")};
    for (const char* target : {"input", "second-name"}) {
        try {
            OutputFile out(dir / target, options);
            ADD_FAILURE() << target << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("one of the files being read")) << target;
        }
    }
    EXPECT_EQ(ReadText(dir / "input"), "input");

    // A hard link that is no input is replaced as a name: the file behind the other name
    // keeps its bytes.
    OutputFile out(dir / "second-name", {});
    out.Write(Bytes("replaced"));
    out.Commit();
    EXPECT_EQ(ReadText(dir / "second-name"), "replaced");
    EXPECT_EQ(ReadText(dir / "input"), "input");
}

// The settings store is read by every command: no output replaces it or takes the place of
// one of its companions, by whatever name or link, whatever inputs the command names.
TEST(OutputFile, TheSettingsStoreIsNeverAnOutput) {
    TempDir dir;
    WriteFile(dir / "store/registry.db", "the settings");
    WriteFile(dir / "store/registry.db-wal", "its log");
    fs::create_hard_link(dir / "store/registry.db", dir / "hard.db");
    fs::create_directory_symlink(dir / "store", dir / "linked");
    fs::create_symlink(dir / "store/registry.db", dir / "settings-link.db");
    const fw::test::ScopedEnv store("FOLIOWEAVER_REGISTRY", dir / "settings-link.db");
    for (const char* target :
         {"store/registry.db", "store/registry.db-wal", "store/registry.db-shm",
          "store/registry.db-journal", "linked/registry.db", "linked/registry.db-shm", "hard.db",
          "settings-link.db-journal"}) {
        try {
            OutputFile out(dir / target, {});
            ADD_FAILURE() << target << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("the settings store")) << target;
        }
    }
    EXPECT_EQ(ReadText(dir / "store/registry.db"), "the settings");
    EXPECT_EQ(ReadText(dir / "store/registry.db-wal"), "its log");
    EXPECT_FALSE(fs::exists(dir / "store/registry.db-shm"));
    // A store put at the target while the file was written is not replaced either.
    OutputFile late(dir / "store/other.db", {});
    late.Write(Bytes("output"));
    const fw::test::ScopedEnv moved("FOLIOWEAVER_REGISTRY", dir / "store/other.db");
    EXPECT_THROW(late.Commit(), std::runtime_error);
    // Names beside them are outputs like any other.
    OutputFile out(dir / "store/registry.db.pdf", {});
    out.Write(Bytes("pdf"));
    out.Commit();
    EXPECT_EQ(ReadText(dir / "store/registry.db.pdf"), "pdf");
}

TEST(OutputFile, WritesBelowAnOpenFolderAndRefusesPathsAsNames) {
    TempDir dir;
    fs::create_directories(dir / "sub");
    const int folder = ::open((dir / "sub").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
        OutputFile out(folder, "a.txt", "shown/a.txt", {});
        out.Write(Bytes("a"));
        out.Commit();
    }
    EXPECT_EQ(ReadText(dir / "sub/a.txt"), "a");
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "x/y", {"a\0b", 3}})
        EXPECT_THROW(OutputFile(folder, name, "shown", {}), std::runtime_error) << name;
    ::close(folder);
    EXPECT_EQ(Names(dir / "sub"), std::vector<std::string>{"a.txt"});
}

TEST(OutputFile, AbandoningRemovesEveryOutputInProgress) {
    TempDir dir;
    WriteFile(dir / "b", "earlier b");
    // In a child: the list of outputs stays taken once abandoned.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile a(dir / "a", {});
        OutputFile b(dir / "b", {});
        a.Write(Bytes("a"));
        const std::vector<std::string> targets = AbandonOutputs();
        const bool listed = targets == std::vector<std::string>{dir / "a", dir / "b"};
        ::_exit(listed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"b"});
    EXPECT_EQ(ReadText(dir / "b"), "earlier b");
}

} // namespace
} // namespace fw
