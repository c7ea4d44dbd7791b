#include "common/TempDir.h"
#include "core/EBookSample.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct ProgramRun {
    int status = -1;     // exit status; -1 when the program did not exit normally
    bool signal = false; // killed by a signal (a crash)
    std::string out, err;
};

class ListCommand : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const auto path = (dir_ / name).string();
        fw::test::WriteFile(path, bytes);
        return path;
    }

    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    ProgramRun List(const std::string& args) {
        const auto out = dir_ / "stdout", err = dir_ / "stderr";
        const std::string command = std::string("'") + FW_PROGRAM + "' list " + args + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        ProgramRun run;
        run.signal = WIFSIGNALED(raw) || (WIFEXITED(raw) && WEXITSTATUS(raw) >= 128);
        if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }

    fw::test::TempDir temp_;
    std::filesystem::path dir_{temp_.path()};
};

TEST_F(ListCommand, PrintsCatalogAndTailValues) {
    const std::string path = Write("site.exe", fw::test::MakeSampleEBook().bytes);
    const ProgramRun run = List(path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* expected : {
             "2 stored files, catalog at offset 68",
             "          32           22  coded  /home/ann/site/index.htm",
             "title: Welcome",
             "keywords: alpha, beta",
             "          54           14  plain  /home/ann/site/images/a.gif",
             "flags: noindex",
             "Home page:       index.htm",
             "Source root:     /home/ann/site",
             "SMTP server:     mail.example.com:25",
             "Splash file:     /home/ann/site/images/a.gif",
             "Logo file:       (none)",
             "Splash time:     5000 ms",
             "Translation:     5 bytes",
             "eBook id:        {A3A2A1A0-A5A4-A7A6-A8A9-AAABACADAEAF}",
             "Window:          normal, 800 x 600",
             "target frame main",
             "key set",
             "8 slots of 131072 bytes",
         })
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

TEST_F(ListCommand, DamagedFilesGiveAClearErrorAndFailure) {
    const Bytes good = fw::test::MakeSampleEBook().bytes;
    const Bytes trailer(good.end() - 8, good.end());
    struct Case {
        std::string what;
        Bytes bytes;
        std::string error; // expected in the message after the file name
    };
    std::vector<Case> cases;
    for (size_t cut : {size_t(0), size_t(3), size_t(40), size_t(70), good.size() - 30,
                       good.size() - 9, good.size() - 1}) {
        cases.push_back({"cut at " + std::to_string(cut),
                         Bytes(good.begin(), good.begin() + long(cut)), "no eBook"});
        if (cut + 8 < good.size()) {
            Bytes b(good.begin(), good.begin() + long(cut));
            b.insert(b.end(), trailer.begin(), trailer.end());
            cases.push_back({"cut at " + std::to_string(cut) + ", trailer kept", b, ""});
        }
    }
    for (const auto& f : fw::test::LengthFields(good)) {
        if (f.width != 4) continue;
        for (int32_t raised : {fw::test::GetI32(good, f.offset) + 1, INT32_MAX}) {
            Bytes b = good;
            fw::test::PutI32(b, f.offset, raised);
            cases.push_back({f.label + " = " + std::to_string(raised), b, ""});
        }
    }
    Bytes outside = good;
    fw::test::PutI32(outside, good.size() - 8, int32_t(good.size() + 100));
    cases.push_back(
        {"trailer outside", outside,
         "catalog offset " + std::to_string(good.size() + 100) + " lies outside the file"});
    Bytes longName = good;
    fw::test::PutI32(longName, fw::test::LengthFields(good)[1].offset, 300);
    cases.push_back({"long name", longName, "catalog entry 1: name length 300 exceeds 255"});

    int n = 0;
    for (const auto& c : cases) {
        const std::string path = Write("bad" + std::to_string(n++) + ".exe", c.bytes);
        const ProgramRun run = List(path);
        EXPECT_FALSE(run.signal) << c.what;
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_EQ(run.err.rfind("folioweaver list: " + path + ": " + c.error, 0), 0u)
            << c.what << ": " << run.err;
        EXPECT_EQ(run.err.back(), '\n') << c.what;
    }
}

TEST_F(ListCommand, ControlCharactersFromTheFileAreShownEscaped) {
    Bytes bytes(8, 'D');
    fw::ByteWriter out(bytes, "esc.exe");
    fw::EBookContents c;
    fw::StoredFileEntry def;
    def.FileOffset = 8;
    c.Catalog.Add("/site/\x1B[2Jx.htm", def);
    c.Tail.HomePage = "a\tb";
    fw::WriteEBookCatalog(out, c);
    const ProgramRun run = List(Write("esc.exe", bytes));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("/site/\\x1B[2Jx.htm"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("a\\x09b"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
}

TEST_F(ListCommand, MissingFileAndBadUsage) {
    const ProgramRun missing = List((dir_ / "none.exe").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
    const ProgramRun plain = List(Write("plain.txt", {'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find("no eBook"), std::string::npos) << plain.err;
    EXPECT_EQ(List("").status, 2);
    EXPECT_EQ(List("a b").status, 2);
}

} // namespace
