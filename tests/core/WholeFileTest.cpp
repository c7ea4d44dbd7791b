#include "core/WholeFile.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using fw::ReadWholeFile;
using fw::test::TempDir;

// The message of what `read` throws, or "" when it throws nothing.
template <typename F> std::string ErrorOf(F read) {
    try {
        read();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(WholeFile, ReadsRegularFilesUpToTheLimitAndRefusesAnythingElse) {
    TempDir dir;
    const std::string file = dir / "a.txt";
    fw::test::WriteFile(file, std::string("hello"));
    EXPECT_EQ(ReadWholeFile(file), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    // A caller that takes at most 3 bytes asks for one more to see that there are more.
    EXPECT_EQ(ReadWholeFile(file, 4).size(), 4u);

    // A FIFO in a file's place is refused at once instead of waited on.
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(fifo); }),
              "cannot read " + fifo + ": not a regular file");
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(dir.path()); }),
              "cannot read " + dir.path() + ": not a regular file");
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(dir / "missing"); }),
              "cannot read " + (dir / "missing") + ": No such file or directory");
}

} // namespace
