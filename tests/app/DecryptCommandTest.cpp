#include "app/AppTestUtil.h"
#include "feedback/FeedbackTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fw::test {
namespace {

// Runs the program with `input` as its standard input.
RunResult RunWithInput(const std::vector<std::string>& args, const std::string& input,
                       const TempDir& dir) {
    WriteFile(dir / "stdin", input);
    std::string command = "FOLIOWEAVER_REGISTRY=" + Quote(dir / "reg.db") + " " + Quote(FW_PROGRAM);
    for (const auto& a : args)
        command += " " + Quote(a);
    command +=
        " <" + Quote(dir / "stdin") + " >" + Quote(dir / "stdout") + " 2>" + Quote(dir / "stderr");
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(dir / "stdout");
    r.err = ReadText(dir / "stderr");
    return r;
}

const std::string kText = "name=Ann\r\nnote=中文\r\nPresentationFileName=Orders\r\n";

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(DecryptCommand, RestoresFilesEncipheredByAnIndependentImplementation) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    for (const std::string& key :
         {std::string("k"), std::string("seven77"), std::string(56, 'z')}) {
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes");
        WriteFile(dir / "a.fwe", ReferenceBlowfish(python, "encrypt", key, Bytes(kText), dir));
        WriteFile(dir / "b", ReferenceBlowfish(python, "encrypt", key, Bytes("x=1\r\n"), dir));
        WriteFile(dir / "a.fwd", "an earlier file");
        const RunResult r = RunProgram({"decrypt", "--key", key, dir / "a.fwe", dir / "b"},
                                       dir / "reg.db", dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadText(dir / "a.fwd"), kText);
        EXPECT_EQ(ReadText(dir / "b.fwd"), "x=1\r\n");
        EXPECT_EQ(r.out, dir / "a.fwe -> " + dir / "a.fwd\n" + dir / "b -> " + dir / "b.fwd\n");
    }
}

TEST(DecryptCommand, ReadsTheKeyFromStandardInput) {
    FW_NEED_PYTHON(python);
    TempDir dir;
    WriteFile(dir / "a.fwe", ReferenceBlowfish(python, "encrypt", "hidden key", Bytes(kText), dir));
    const RunResult r = RunWithInput({"decrypt", "--key", "-", dir / "a.fwe"}, "hidden key\n", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadText(dir / "a.fwd"), kText);
    EXPECT_EQ((r.out + r.err).find("hidden"), std::string::npos);
}

TEST(DecryptCommand, AKeyOfTheWrongLengthIsRefusedBeforeAnyFileIsWritten) {
    TempDir dir;
    WriteFile(dir / "a.fwe", "abc");
    const std::string message = "Blowfish: Key must be between 1 and 56 bytes long";
    RunResult r = RunProgram({"decrypt", "--key", std::string(57, 'k'), dir / "a.fwe"},
                             dir / "reg.db", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    r = RunWithInput({"decrypt", "--key", "-", dir / "a.fwe"}, "\n", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "a.fwd"));

    EXPECT_EQ(RunProgram({"decrypt", dir / "a.fwe"}, dir / "reg.db", dir.path()).status, 2);
    EXPECT_EQ(RunProgram({"decrypt", "--key", "k"}, dir / "reg.db", dir.path()).status, 2);
}

TEST(DecryptCommand, AnErrorStopsAtItsFileAndNeverReplacesTheInput) {
    TempDir dir;
    WriteFile(dir / "first.fwe", "abc");
    WriteFile(dir / "last.fwe", "abc");
    RunResult r = RunProgram(
        {"decrypt", "--key", "k", dir / "first.fwe", dir / "missing.fwe", dir / "last.fwe"},
        dir / "reg.db", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(dir / "missing.fwe"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "first.fwd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "last.fwd"));

    WriteFile(dir / "plain.fwd", "abc");
    r = RunProgram({"decrypt", "--key", "k", dir / "plain.fwd"}, dir / "reg.db", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadText(dir / "plain.fwd"), "abc");

    // Every file named is an input: one is never deciphered over another still to be read.
    WriteFile(dir / "x.fwe", "abc");
    WriteFile(dir / "x.fwd", "a file named too");
    r = RunProgram({"decrypt", "--key", "k", dir / "x.fwe", dir / "x.fwd"}, dir / "reg.db",
                   dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("one of the files being read"), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(dir / "x.fwd"), "a file named too");
}

} // namespace
} // namespace fw::test
