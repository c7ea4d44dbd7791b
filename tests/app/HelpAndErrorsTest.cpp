// What a new user meets first: the help of the program and of each command, its version,
// and errors that name the real fault.
#include "AppTestUtil.h"
#include "reader/HelpCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fw {
namespace {

using fw::test::RunProgram;
using fw::test::RunResult;
using fw::test::TempDir;
using ::testing::HasSubstr;

TEST(HelpAndVersion, EveryCommandHasItsHelp) {
    TempDir scratch;
    const std::string registry = scratch / "registry.db";
    RunResult r = RunProgram({"--version"}, registry, scratch.path());
    EXPECT_EQ(r.status, 0);
    // The about box's version, no other.
    EXPECT_THAT(r.out, ::testing::StartsWith("folioweaver " +
                                             std::string(fw::reader::ProgramVersion()) + "\n"));
    EXPECT_THAT(r.out, HasSubstr("Qt WebEngine "));

    for (const char* command : {"cat", "check", "compile", "decrypt", "extract", "list", "pack",
                                "search", "serve", "unpack"}) {
        SCOPED_TRACE(command);
        const RunResult asked = RunProgram({"help", command}, registry, scratch.path());
        EXPECT_EQ(asked.status, 0) << asked.err;
        EXPECT_THAT(asked.out, HasSubstr(std::string("Usage: folioweaver ") + command));
        EXPECT_THAT(asked.out, HasSubstr("Exit status"));
        // The same help after the command's name, whatever else is given.
        const RunResult after = RunProgram({command, "x", "--help"}, registry, scratch.path());
        EXPECT_EQ(after.status, 0) << after.err;
        EXPECT_EQ(after.out, asked.out);
    }
    r = RunProgram({"help", "nothing"}, registry, scratch.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("no command \"nothing\""));
}

TEST(CompileErrors, NameTheRealFault) {
    TempDir dir, scratch;
    const std::string registry = scratch / "registry.db";
    fw::test::WriteFile(dir / "site/index.htm", "<title>t</title>");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"compile", dir / "site/missing.htm", "-o", dir / "book"}, "no such page"},
        {{"compile", dir / "site", "-o", dir / "book"}, "not a page but a folder"},
        {{"compile", dir / "site/index.htm"}, "no output file: name one with -o OUTPUT"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunProgram(c.args, registry, scratch.path());
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
}

} // namespace
} // namespace fw
