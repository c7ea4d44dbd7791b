// compile, extract, cat and check, run as the program.
#include "AppTestUtil.h"
#include "compress/ItemCoder.h"
#include "compress/Lh5TestSupport.h"
#include "content/TestEBook.h"
#include "core/ByteWriter.h"
#include "core/EBookFile.h"
#include "core/IconImage.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"

#include <algorithm>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace fw {
namespace {

using fw::test::ReadFile;
using fw::test::ReadText;
using fw::test::RunProgram;
using fw::test::RunResult;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;

const std::string kDemo = std::string(FW_SOURCE_DIR) + "/examples/demo";

class CommandsTest : public ::testing::Test {
protected:
    RunResult Run(const std::vector<std::string>& args) {
        return RunProgram(args, registry, scratch.path());
    }
    // The relative path of every regular file below `root`.
    static std::vector<std::string> Files(const std::string& root) {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file())
                files.push_back(std::filesystem::relative(e.path(), root).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    void SetStored(const std::string& page, const std::string& name, const std::string& value) {
        Registry reg(registry);
        reg.WriteString(ProfileKey(page) + "\\TfOptions", name, value);
    }
    std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    TempDir scratch;
    std::string registry = scratch / "registry.db";
};

TEST_F(CommandsTest, DemoCompilesExtractsChecksAndLists) {
    const std::string ebook = dir / "demo-ebook";
    RunResult r = Run({"compile", kDemo + "/index.htm", "-o", ebook});
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t files = Files(kDemo).size();
    EXPECT_THAT(r.out, HasSubstr(std::to_string(files) + " files"));
    EXPECT_THAT(r.out, HasSubstr("bytes in"));
    EXPECT_THAT(r.out, HasSubstr("bytes out"));

    r = Run({"extract", ebook, dir / "x"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The demo's names are lower case, so the extracted tree is the demo itself.
    ASSERT_EQ(Files(dir / "x"), Files(kDemo));
    for (const auto& f : Files(kDemo))
        EXPECT_EQ(ReadFile(dir / ("x/" + f)), ReadFile(kDemo + "/" + f)) << f;

    r = Run({"check", ebook});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("all verified"));

    r = Run({"list", ebook});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("title: Folioweaver demo eBook"));
    EXPECT_THAT(r.out, HasSubstr("keywords: features, search, favorites, print, kiosk"));
    EXPECT_THAT(r.out, HasSubstr("flags: frameset"));
    EXPECT_THAT(r.out, HasSubstr("flags: noindex"));

    r = Run({"cat", ebook, "style/site.css"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ReadText(kDemo + "/style/site.css"));
    r = Run({"cat", ebook, kDemo + "/IMAGES/LOGO.PNG"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ReadText(kDemo + "/images/logo.png"));
    r = Run({"cat", ebook, "absent.htm"});
    EXPECT_NE(r.status, 0);
    EXPECT_THAT(r.err, HasSubstr("absent.htm"));
}

TEST_F(CommandsTest, OutputComesFromTheOptionOrTheStoredSettings) {
    const std::string page = dir / "site/index.htm";
    WriteFile(page, "<title>t</title>");
    RunResult r = Run({"compile", page});
    EXPECT_NE(r.status, 0);
    EXPECT_THAT(r.err, HasSubstr("no output file"));

    SetStored(page, "ebOutputFile", dir / "stored-book");
    r = Run({"compile", page});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "stored-book"));
    // The page got an identifier on its first compile; the eBook carries it.
    Registry reg(registry);
    const auto id = reg.ReadBinary(ProfileKey(page) + "\\Guid", "Code");
    ASSERT_EQ(id.size(), 16u);
    const auto book = LoadEBook(dir / "stored-book");
    EXPECT_TRUE(std::equal(id.begin(), id.end(), book.EBookId.begin()));

    EXPECT_NE(Run({"compile"}).status, 0);
    EXPECT_NE(Run({"compile", page, "--bogus"}).status, 0);
}

// A settings store that cannot be used stops the compile with an error naming the file:
// no eBook is written with default settings or with an identifier its page does not keep.
TEST_F(CommandsTest, ASettingsStoreThatCannotBeUsedStopsTheCompile) {
    const std::string page = dir / "site/index.htm";
    WriteFile(page, "<title>t</title>");
    const std::string out = dir / "book";
    const std::string junk = fw::test::WriteJunkStore(scratch / "junk.db");
    struct Case {
        std::string store, fault;
    } cases[] = {
        {junk, "the settings store is damaged or is no settings store"},
        {junk + "/inside.db", "the settings store cannot be opened or read"},
    };
    for (const Case& c : cases) {
        RunResult r = RunProgram({"compile", page, "-o", out}, c.store, scratch.path());
        EXPECT_EQ(r.status, 1) << c.store;
        EXPECT_THAT(r.err, HasSubstr("folioweaver compile: " + c.store + ": " + c.fault));
        EXPECT_FALSE(std::filesystem::exists(out)) << c.store;
    }

    // A store another program holds locked is waited for, then the same kind of error.
    Registry(registry).WriteString("\\K", "v", "1");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(registry.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    RunResult r = Run({"compile", page, "-o", out});
    sqlite3_close(holder);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(registry + ": the settings store is locked by another program"));
    EXPECT_FALSE(std::filesystem::exists(out));
    r = Run({"compile", page, "-o", out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Registry(registry).ReadBinary(ProfileKey(page) + "\\Guid", "Code").size(), 16u);
}

TEST_F(CommandsTest, IconOf766BytesChangesExactlyTheIconImage) {
    const std::string page = dir / "site/index.htm";
    WriteFile(page, "<title>t</title>");
    std::string icon(766, '\x5C');
    const unsigned char header[22] = {0, 0, 1, 0,    1, 0, 32, 32, 16, 0, 1,
                                      0, 4, 0, 0xE8, 2, 0, 0,  22, 0,  0, 0};
    std::copy_n(header, 22, icon.begin());
    WriteFile(dir / "book.ico", icon);
    SetStored(page, "ebIcon", dir / "book.ico");

    ASSERT_EQ(Run({"compile", page, "-o", dir / "book"}).status, 0);
    const auto program = ReadFile(FW_PROGRAM);
    const auto ebook = ReadFile(dir / "book");
    ASSERT_GT(ebook.size(), program.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < program.size(); ++i)
        if (program[i] != ebook[i]) changed.push_back(i);
    ASSERT_FALSE(changed.empty());
    // Every changed byte lies in the 744 bytes of the program's icon image, which now
    // hold the icon file's bytes 22 to 765.
    const size_t first = changed.front();
    EXPECT_LT(changed.back() - first, kIconImageSize);
    auto image =
        std::search(program.begin(), program.end(), IconImage().begin(), IconImage().end());
    ASSERT_NE(image, program.end());
    const size_t at = size_t(image - program.begin());
    EXPECT_GE(first, at);
    EXPECT_TRUE(std::equal(icon.begin() + 22, icon.end(), ebook.begin() + std::ptrdiff_t(at),
                           [](char a, uint8_t b) { return uint8_t(a) == b; }));

    WriteFile(dir / "book.ico", std::string(1078, 'x'));
    RunResult r = Run({"compile", page, "-o", dir / "book"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The terminal is told in English (the window shows the design's Chinese message).
    EXPECT_THAT(r.err, HasSubstr("folioweaver compile: the icon is not used: it must be a "
                                 "16-colour 32x32 icon file of 766 bytes (" +
                                 std::string(dir / "book.ico") + ": more than 766 bytes)"));
    EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    })) << r.err;
    const auto plain = ReadFile(dir / "book");
    EXPECT_TRUE(std::equal(program.begin(), program.end(), plain.begin()));
}

TEST_F(CommandsTest, FailedCompileKeepsThePreviousEBook) {
    const std::string page = dir / "site/index.htm";
    WriteFile(page, "<title>t</title>");
    std::filesystem::create_directories(dir / "out");
    ASSERT_EQ(Run({"compile", page, "-o", dir / "out/book"}).status, 0);
    const auto previous = ReadFile(dir / "out/book");
    // A file that cannot be read, even by the superuser.
    std::filesystem::create_symlink("/proc/self/mem", dir / "site/broken.bin");
    RunResult r = Run({"compile", page, "-o", dir / "out/book"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("broken.bin"));
    EXPECT_EQ(ReadFile(dir / "out/book"), previous);
    EXPECT_EQ(Entries(dir / "out"), std::vector<std::string>{"book"});
}

TEST_F(CommandsTest, CaseClashStopsBeforeWriting) {
    WriteFile(dir / "site/index.htm", "i");
    WriteFile(dir / "site/Index.HTM", "j");
    RunResult r = Run({"compile", dir / "site/index.htm", "-o", dir / "book"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Index.HTM"));
    EXPECT_FALSE(std::filesystem::exists(dir / "book"));
}

TEST_F(CommandsTest, ProfileIsLaidOverTheStoredSettings) {
    const std::string page = dir / "site/index.htm";
    WriteFile(page, "<title>t</title>");
    // A profile: identifier, 2 values.
    std::vector<uint8_t> profile;
    ByteWriter out(profile, "profile");
    for (uint8_t i = 0; i < 16; ++i)
        out.WriteU8(uint8_t(0x30 + i));
    out.WriteI32(2);
    for (const char* s : {"cbPrint", "cbUnchecked", "ebOutputFile", ""}) {
        out.WriteI32(int32_t(std::strlen(s)));
        out.WriteText(s);
    }
    WriteFile(dir / "p.fwp", std::string(profile.begin(), profile.end()));
    SetStored(page, "ebOutputFile", dir / "book");
    RunResult r = Run({"compile", page, "--profile", dir / "p.fwp", "-o", dir / "book"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto book = LoadEBook(dir / "book");
    EXPECT_FALSE(book.Options.AllowPrint);
    EXPECT_EQ(book.EBookId[0], 0x30);
    // The registry is not changed by a compile with a profile.
    Registry reg(registry);
    EXPECT_EQ(reg.ReadString(ProfileKey(page) + "\\TfOptions", "ebOutputFile"), dir / "book");
    EXPECT_FALSE(reg.ValueExists(ProfileKey(page) + "\\TfOptions", "cbPrint"));

    WriteFile(dir / "bad.fwp", std::string(profile.begin(), profile.begin() + 25));
    r = Run({"compile", page, "--profile", dir / "bad.fwp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("bad.fwp"));
}

// An eBook with the names given, each holding its own name as plain bytes.
void WriteCraftedEBook(const std::string& path, const std::vector<std::string>& names,
                       const std::string& root) {
    std::vector<fw::content::testing::StoredFile> files;
    for (const std::string& name : names)
        files.push_back({name, name, false});
    fw::content::testing::WriteEBook(path, files, root);
}

TEST_F(CommandsTest, ExtractWritesNothingOutsideTheFolder) {
    const std::string ebook = dir / "crafted";
    WriteCraftedEBook(ebook,
                      {"/site/ok.htm", "/site/../../escaped.txt", "/site/sub/../../up.txt",
                       "c:\\site\\..\\win.txt", "/site/link/in.txt", "/other/abs.txt"},
                      "/site");
    std::filesystem::create_directories(dir / "x");
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "x/link");
    RunResult r = Run({"extract", ebook, dir / "x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("escaped.txt"));
    EXPECT_THAT(r.err, HasSubstr("up.txt"));
    EXPECT_THAT(r.err, HasSubstr("win.txt"));
    EXPECT_THAT(r.err, HasSubstr("in.txt"));
    EXPECT_EQ(ReadText(dir / "x/ok.htm"), "/site/ok.htm");
    EXPECT_EQ(ReadText(dir / "x/other/abs.txt"), "/other/abs.txt");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"crafted", "elsewhere", "x"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
}

TEST_F(CommandsTest, CheckReportsEveryDamagedItem) {
    const std::string page = dir / "site/index.htm";
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "line " + std::to_string(i) + " of a page that codes well\n";
    WriteFile(page, text);
    WriteFile(dir / "site/b.htm", text + text);
    ASSERT_EQ(Run({"compile", page, "-o", dir / "book"}).status, 0);
    auto bytes = ReadFile(dir / "book");
    const auto book = LoadEBook(dir / "book");
    for (const auto& entry : book.Catalog) {
        ASSERT_FALSE(entry.Def.Uncompressed);
        bytes[size_t(entry.Def.FileOffset + entry.Def.StoredSize / 2)] ^= 0x55;
    }
    WriteFile(dir / "book", std::string(bytes.begin(), bytes.end()));
    RunResult r = Run({"check", dir / "book"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(dir / "site/index.htm"));
    EXPECT_THAT(r.err, HasSubstr(dir / "site/b.htm"));
    EXPECT_THAT(r.out, HasSubstr("2 of 2"));
    EXPECT_NE(Run({"extract", dir / "book", dir / "x"}).status, 0);

    WriteFile(dir / "notabook", "plain file");
    r = Run({"check", dir / "notabook"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("notabook"));
}

// An eBook whose files are the stored items given (name, item), all coded.
void WriteItemsEBook(const std::string& path,
                     const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes, path);
    out.WriteText("#!driver stand-in\n");
    Catalog catalog;
    for (const auto& [name, item] : items) {
        StoredFileEntry def;
        def.FileOffset = static_cast<int32_t>(out.position());
        def.StoredSize = static_cast<int32_t>(item.size());
        out.WriteBytes(item);
        catalog.Add(name, def);
    }
    EBookTail tail;
    tail.HomePage = "index.htm";
    tail.SourceRoot = "/site";
    WriteEBookCatalog(out, catalog, tail, {}, OptionsRecord{}, EBookIdBytes{});
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Files far larger than their stored bytes are verified in pieces; a damaged or impossible
// one is reported by name, and cat puts nothing of it on standard output.
TEST_F(CommandsTest, LargeAndDamagedItemsAreVerifiedBeforeTheyAreWritten) {
    using compress::test::SpacesWithoutBits;
    using compress::test::StoredItem;
    const uint64_t big = (256u << 20) + 1'000'000;
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + " of a file that codes well\n";
    std::vector<uint8_t> good;
    compress::ItemCoder().CompressBytes(
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), good,
        compress::kMethodLh5);
    std::vector<uint8_t> badSum = good;
    badSum[13] ^= 1;
    const std::string ebook = dir / "book";
    WriteItemsEBook(ebook,
                    {{"/site/big.txt",
                      StoredItem("LH5", int32_t(big), uint32_t(32 * big), SpacesWithoutBits(big))},
                     {"/site/claim.txt", StoredItem("LH5", INT32_MAX, 0, SpacesWithoutBits(1000))},
                     {"/site/good.txt", good},
                     {"/site/bad.txt", badSum}});

    RunResult r = Run({"check", ebook});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("/site/claim.txt: Stored item claims 2147483647 bytes"));
    EXPECT_THAT(r.err, HasSubstr("/site/bad.txt: Bad checksum"));
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("big.txt")));
    EXPECT_THAT(r.out, HasSubstr("2 of 4 items failed"));

    r = Run({"cat", ebook, "good.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, text);
    for (const char* name : {"bad.txt", "claim.txt"}) {
        r = Run({"cat", ebook, name});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_TRUE(r.out.empty()) << name << ": " << r.out.size() << " bytes on standard output";
        EXPECT_THAT(r.err, HasSubstr(name));
    }
}

} // namespace
} // namespace fw
