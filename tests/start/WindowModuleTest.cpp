// The window lies in a module inside the program, loaded from memory when the window
// starts. Where no memory file can be made it is loaded through the process's private
// temporary folder, which keeps nothing afterwards; where neither works the program says
// so and opens no window.
#include "app/AppTestUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace fw {
namespace {

using fw::test::Quote;
using fw::test::RunProgram;
using fw::test::RunResult;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(WindowModule, LoadsThroughTheTemporaryFolderWhenNoMemoryFileCanBeMade) {
    TempDir dir, scratch;
    const std::string registry = scratch / "registry.db";
    WriteFile(dir / "site/index.htm", "<title>Tiny Home</title><p>home</p>");
    const std::string book = dir / "tiny-book";
    RunResult r =
        RunProgram({"compile", dir / "site/index.htm", "-o", book}, registry, scratch.path());
    ASSERT_EQ(r.status, 0) << r.err;

    // The temporary folder holds only what the process puts there itself: the settings'
    // locks and the toolkit's runtime files go to a runtime folder of their own.
    const std::string temporary = dir / "tmp", runtime = dir / "runtime";
    std::filesystem::create_directory(temporary);
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string window = "QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox "
                               "FOLIOWEAVER_EXIT_AFTER_FIRST_PAGE=1 XDG_RUNTIME_DIR=" +
                               Quote(runtime) + " ";
    // In the sanitizers' build their run-time need not be the first library when another
    // is preloaded.
    const std::string noMemoryFile = window +
                                     "ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" "
                                     "LD_PRELOAD=" +
                                     Quote(FW_NO_MODULE_MEMORY_FILE) + " ";
    struct Case {
        std::string tmpdir;
        int status;
        std::string err;
    } cases[] = {
        {temporary, 0, "first page shown"},
        {dir / "absent", 1, "cannot load the window module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir);
        r = RunProgram({}, registry, scratch.path(),
                       noMemoryFile + "TMPDIR=" + Quote(c.tmpdir) + " ", book);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.err));
    }
    // The module's file went as soon as it was open, its folder when the process ended.
    EXPECT_THAT(Names(temporary), IsEmpty());
}

} // namespace
} // namespace fw
