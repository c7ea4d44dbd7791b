// Outputs named carelessly: an output that is one of the command's inputs, a target that
// is not a regular file, and a command that fails with an earlier file at its target.
#include "AppTestUtil.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace fw {
namespace {

using fw::test::ReadText;
using fw::test::RunResult;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;

class CarelessOutputs : public ::testing::Test {
protected:
    RunResult Run(const std::vector<std::string>& args, const std::string& program = FW_PROGRAM) {
        return fw::test::RunProgram(args, scratch / "registry.db", scratch.path(), "", program);
    }
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Text() {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "line " + std::to_string(i) + " of a text that codes well\n";
        return text;
    }

    TempDir dir;
    TempDir scratch;
};

TEST_F(CarelessOutputs, PackAndUnpackNeverReplaceTheirInput) {
    WriteFile(dir / "f", Text());
    std::filesystem::create_hard_link(dir / "f", dir / "g");
    ASSERT_EQ(Run({"pack", dir / "item.in", dir / "item"}).status, 1); // no such input
    ASSERT_EQ(Run({"pack", dir / "f", dir / "item"}).status, 0);
    const auto item = fw::test::ReadFile(dir / "item");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"pack", dir / "f", dir / "f"},
                                               {"pack", dir / "f", dir / "g"},
                                               {"unpack", dir / "item", dir / "item"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 1) << args[0] << " " << args[2];
        EXPECT_THAT(r.err, HasSubstr("it is also one of the files being read")) << args[2];
    }
    EXPECT_EQ(ReadText(dir / "f"), Text());
    EXPECT_EQ(fw::test::ReadFile(dir / "item"), item);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"f", "g", "item"}));
}

TEST_F(CarelessOutputs, AFailedPackOrUnpackLeavesWhatSitsAtTheOutput) {
    WriteFile(dir / "in", Text());
    ASSERT_EQ(Run({"pack", "--method", "LZH", dir / "in", dir / "item"}).status, 0);
    std::string damaged = ReadText(dir / "item");
    damaged[13] ^= 0x55; // the checksum
    WriteFile(dir / "damaged", damaged);
    WriteFile(dir / "earlier", "an earlier file");
    WriteFile(dir / "target", "a link's target");
    std::filesystem::create_symlink(dir / "target", dir / "link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"unpack", dir / "damaged", dir / "earlier"}, "Bad checksum"},
        {{"unpack", dir / "damaged", dir / "link"}, "it is a symbolic link"},
        {{"unpack", dir / "item", dir / "fifo"}, "it is a FIFO"},
        {{"pack", dir / "in", dir / "fifo"}, "it is a FIFO"},
        {{"pack", dir / "in", dir / "link"}, "it is a symbolic link"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run(c.args); // and no hang on the FIFO
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args[2];
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.args[2];
    }
    EXPECT_EQ(ReadText(dir / "earlier"), "an earlier file");
    EXPECT_EQ(ReadText(dir / "link"), "a link's target");
    EXPECT_EQ(std::filesystem::status(dir / "fifo").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"damaged", "earlier", "fifo", "in",
                                                           "item", "link", "target"}));
}

TEST_F(CarelessOutputs, CompileRefusesAnOutputThatItReads) {
    const std::string page = dir / "site/index.htm";
    WriteFile(page, "<title>the only copy</title>");
    WriteFile(dir / "site/style.css", "body {}");
    // The running program is an input too: compile with a copy of it.
    std::filesystem::copy_file(FW_PROGRAM, dir / "fw");
    const auto program = fw::test::ReadFile(dir / "fw");
    for (const std::string& output : {page, dir / "site/style.css", dir / "fw"}) {
        const RunResult r = Run({"compile", page, "-o", output}, dir / "fw");
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_THAT(r.err, HasSubstr(output + ": it is also one of the files being read"));
    }
    EXPECT_EQ(ReadText(page), "<title>the only copy</title>");
    EXPECT_EQ(ReadText(dir / "site/style.css"), "body {}");
    EXPECT_EQ(fw::test::ReadFile(dir / "fw"), program);
    EXPECT_EQ(Names(dir / "site"), (std::vector<std::string>{"index.htm", "style.css"}));

    // An earlier eBook in the source folder is replaced, not stored.
    ASSERT_EQ(Run({"compile", page, "-o", dir / "site/book"}).status, 0);
    ASSERT_EQ(Run({"compile", page, "-o", dir / "site/book"}).status, 0);
    const RunResult list = Run({"list", dir / "site/book"});
    EXPECT_THAT(list.out, HasSubstr("2 stored files"));
}

// A compile replaces an earlier eBook, but a file that is no eBook (notes.txt given for
// -o by mistake) only when told to with --force.
TEST_F(CarelessOutputs, CompileReplacesAFileThatIsNoEBookOnlyWhenForced) {
    const std::string page = dir / "site/index.htm";
    WriteFile(page, "<title>t</title>");
    WriteFile(dir / "notes.txt", "my notes");
    WriteFile(dir / "empty", "");
    for (const std::string& output : {dir / "notes.txt", dir / "empty"}) {
        const RunResult r = Run({"compile", page, "-o", output});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_THAT(r.err, HasSubstr(output + " exists and is not an eBook; it is left as it is"));
        EXPECT_THAT(r.err, HasSubstr("--force"));
    }
    EXPECT_EQ(ReadText(dir / "notes.txt"), "my notes");
    EXPECT_EQ(ReadText(dir / "empty"), "");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"empty", "notes.txt", "site"}));

    ASSERT_EQ(Run({"compile", page, "-o", dir / "notes.txt", "--force"}).status, 0);
    EXPECT_THAT(Run({"list", dir / "notes.txt"}).out, HasSubstr("1 stored file"));
    // Now an eBook: replaced without being told.
    ASSERT_EQ(Run({"compile", page, "-o", dir / "notes.txt"}).status, 0);
    EXPECT_THAT(Run({"compile", "--help"}).out, HasSubstr("--force"));
}

// The settings store is read by every command (page setup, compile options, identifiers):
// it is no command's output, nor is any file kept beside it, whatever the command.
TEST_F(CarelessOutputs, TheSettingsStoreIsNoCommandsOutput) {
    const std::string page = dir / "site/index.htm";
    WriteFile(page, "<title>t</title><p>a page to print</p>");
    ASSERT_EQ(Run({"compile", page, "-o", dir / "book"}).status, 0);
    const std::string store = scratch / "registry.db";
    ASSERT_TRUE(std::filesystem::exists(store));
    const auto before = fw::test::ReadFile(store);
    struct Case {
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {{"print", dir / "book", "index.htm", "-o", store}},
        {{"print", dir / "book", "index.htm", "-o", store + "-wal"}},
        {{"compile", page, "-o", store, "--force"}},
        {{"compile", page, "-o", store + "-journal", "--force"}},
        {{"pack", page, store}},
        {{"search", dir / "book", "page", "--save", store}},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.args[0] == "search" ? 2 : 1) << c.args[0] << " " << r.err;
        EXPECT_THAT(r.err, HasSubstr("the settings store")) << c.args[0];
    }
    EXPECT_EQ(fw::test::ReadFile(store), before);
    EXPECT_FALSE(std::filesystem::exists(store + "-journal"));
    Registry registry(store);
    EXPECT_FALSE(registry.SubKeyNames("").empty()); // still a settings store
}

} // namespace
} // namespace fw
