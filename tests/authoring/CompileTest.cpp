/*
 * Tests CompileEBook end to end: each test writes a small site into a temporary folder, points
 * CompileSettings at its home page, the driver and an output inside "out", compiles, and reads the
 * eBook back with LoadEBook and ReadStoredBytes. Passing tests check catalog values, tail settings
 * and that stored bytes expand to the files on disk. Failing tests check the error text, that an
 * earlier output file keeps its bytes, and, through Leftovers, that nothing else is left in the
 * output folder. The last test covers SplashMilliseconds alone.
 */
#include "AuthoringTestUtil.h"
#include "authoring/EBookWriter.h"
#include "compress/ItemCoder.h"
#include "core/EBookFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace fw::authoring {
namespace {

using fw::test::NoiseBytes;
using fw::test::ReadFile;
using fw::test::SampleText;
using fw::test::TempDir;
using fw::test::WriteFile;
using ::testing::HasSubstr;

// 21 bytes (the "\x7F" byte plus twenty characters) followed by 100 'd' bytes, 121 in all;
// DriverSize and the first stored file's offset are both checked against this length.
const std::string kDriver = std::string("\x7F"
                                        "ELF stand-in driver ",
                                        21) +
                            std::string(100, 'd');

class CompileTest : public ::testing::Test {
protected:
    // The output gets a folder of its own so that Leftovers sees every file a compile leaves
    // there, temporaries included.
    void SetUp() override {
        WriteFile(dir / "driver", kDriver);
        settings.PagePath = site + "/index.htm";
        settings.OutputFile = dir / "out/book";
        settings.DriverPath = dir / "driver";
        std::filesystem::create_directories(dir / "out");
    }
    // name relative to the site -> content
    void Site(const std::map<std::string, std::string>& files) {
        for (const auto& [name, data] : files)
            WriteFile(site + "/" + name, data);
    }
    // Tests expect exactly {"book"} when an output existed before, or nothing when none did; any
    // other name would be a partial or temporary file left behind.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "out"))
            names.push_back(e.path().filename().string());
        return names;
    }
    // Every stored file expands to the bytes on disk.
    void ExpectRoundTrip(const EBookContents& book, const std::string& ebook) {
        // Entries whose Def.Uncompressed is false are run through ExpandBytes; the catalog name
        // doubles as the path on disk because catalog names are the full source paths.
        compress::ItemCoder compressor;
        for (const auto& entry : book.Catalog) {
            auto bytes = ReadStoredBytes(ebook, entry.Def, entry.Name);
            if (!entry.Def.Uncompressed) bytes = compressor.ExpandBytes(bytes);
            std::string path = entry.Name; // names are the folded paths; the test uses lower case
            EXPECT_EQ(bytes, ReadFile(path)) << entry.Name;
        }
    }

    TempDir dir;
    std::string site = dir / "site";
    CompileSettings settings;
};

// Nine files, among them a frameset page, a NOINDEX page, store-unchanged types, a 20-byte text
// and an empty file, so all nine must appear in the catalog.
TEST_F(CompileTest, StoresEveryFileWithItsCatalogValues) {
    const std::string page = "<html><head><TITLE>Start page</TITLE>"
                             "<META NAME=\"Keywords\" CONTENT=\"alpha, beta\"></head>" +
                             SampleText(5000) + "</html>";
    Site({{"index.htm", page},
          {"frames.html", "<title>F</title><frameset cols=\"1,2\"></frameset>"},
          {"hidden/draft.htm", "<title>D</title><meta name=\"ROBOTS\" content=\"NOINDEX\">"},
          {"images/photo.jpg", NoiseBytes(3000)},
          {"images/logo.png", NoiseBytes(2000)},
          {"doc.pdf", SampleText(4000)},
          {"style.css", SampleText(20000, 3)},
          {"tiny.txt", "twenty bytes of text"},
          {"empty.txt", ""}});
    settings.SplashSeconds = "3";
    settings.SmtpServer = "mail.example.com";
    settings.LogoFile = site + "/images/logo.png";
    for (uint8_t i = 0; i < 16; ++i)
        settings.EBookId[i] = uint8_t(i + 1);
    settings.Options.AllowPrint = false;

    const CompileResult result = CompileEBook(settings);
    EXPECT_EQ(result.Files, 9u);
    EXPECT_EQ(result.DriverSize, kDriver.size());
    const std::string ebook = settings.OutputFile;
    EXPECT_EQ(result.BytesOut, std::filesystem::file_size(ebook));
    // The eBook starts with the driver program, so the output must carry the owner's execute bit.
    EXPECT_EQ(std::filesystem::status(ebook).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);

    const EBookContents book = LoadEBook(ebook);
    ASSERT_EQ(book.Catalog.size(), 9u);
    EXPECT_EQ(book.Tail.HomePage, "index.htm");
    EXPECT_EQ(book.Tail.SourceRoot, site);
    EXPECT_EQ(book.Tail.SmtpServer, "mail.example.com");
    EXPECT_EQ(book.Tail.LogoFile, site + "/images/logo.png");
    EXPECT_EQ(book.Tail.SplashMilliseconds, 3000);
    EXPECT_TRUE(book.Translation.empty());
    EXPECT_EQ(book.EBookId, settings.EBookId);
    EXPECT_FALSE(book.Options.AllowPrint);
    // The stored files follow the driver back to back, in catalog order.
    EXPECT_EQ(book.Catalog[0].Def.FileOffset, int32_t(kDriver.size()));
    ExpectRoundTrip(book, ebook);

    // Find takes the full source path, not a name relative to the site.
    const StoredFileEntry* index = book.Catalog.Find(site + "/index.htm");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->Title, "Start page");
    EXPECT_EQ(index->Keywords, "alpha, beta");
    EXPECT_FALSE(index->Uncompressed);
    EXPECT_LT(index->StoredSize, int32_t(page.size()));
    EXPECT_TRUE(book.Catalog.Find(site + "/frames.html")->HasFrameset);
    EXPECT_TRUE(book.Catalog.Find(site + "/hidden/draft.htm")->NoIndex);
    // The store-unchanged types keep their bytes; .png is not one of them.
    EXPECT_TRUE(book.Catalog.Find(site + "/images/photo.jpg")->Uncompressed);
    EXPECT_TRUE(book.Catalog.Find(site + "/doc.pdf")->Uncompressed);
    EXPECT_FALSE(book.Catalog.Find(site + "/images/logo.png")->Uncompressed);
    // A file the coder cannot shrink is stored plain but still counts as coded.
    const StoredFileEntry* tiny = book.Catalog.Find(site + "/tiny.txt");
    EXPECT_FALSE(tiny->Uncompressed);
    // "twenty bytes of text" is 20 bytes; the stored size equals the source size because the coder
    // could not shrink it.
    EXPECT_EQ(tiny->StoredSize, 20);
    EXPECT_EQ(book.Catalog.Find(site + "/empty.txt")->StoredSize, 0);
    EXPECT_TRUE(book.Catalog.Find(site + "/style.css")->Title.empty());
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"book"});
}

// Files above the in-memory limit are coded by the writer in pieces straight into the
// eBook: the same bytes as coding them in memory, whether coded, stored plain after the
// coder gave up, or kept unchanged, pages with their values and rewritten fonts.
TEST_F(CompileTest, LargeFilesCodedInPiecesGiveTheSameEBook) {
    const std::string page = "<html><title>Big page</title>"
                             "<style>src: url(file:///C|/fonts/a.ttf)</style>" +
                             SampleText(300000) + "</html>";
    // A page read in more than one piece: a font reference across the first piece's end,
    // values after it, and a zero byte that ends the text.
    std::string large = "<html><head>" + SampleText(20000, 6);
    // The padding makes "src: url(" start at byte 1048568, 8 bytes before the 1 MiB mark, so its 9
    // characters cross it.
    large += std::string((1 << 20) - 8 - large.size(), ' ');
    large += "src: url(file:///D|/fonts/b.ttf) <title>Large</title>"
             "<META NAME=\"Keywords\" CONTENT=\"late, words\"><frameset>" +
             SampleText(1200000, 7) + std::string(1, '\0') + "<meta name=\"robots\" noindex>";
    Site({{"index.htm", page},
          {"large.htm", large},
          {"small.htm", "<title>small</title>" + SampleText(3000, 2)},
          {"text.txt", SampleText(200000, 4)},
          {"noise.bin", NoiseBytes(150000)},
          {"photo.jpg", NoiseBytes(120000, 3)},
          {"tail.css", SampleText(5000, 5)}});
    // For each font setting the file compiled under kInMemoryLimit is the reference, and compiles
    // with limits of 10000 and 0 must give the same bytes; at 10000, index.htm, large.htm,
    // text.txt, noise.bin and photo.jpg are above the limit.
    for (bool embed : {false, true}) {
        SCOPED_TRACE(embed);
        settings.EmbedFonts = embed;
        settings.InMemoryLimit = kInMemoryLimit;
        CompileEBook(settings);
        const std::vector<uint8_t> inMemory = ReadFile(settings.OutputFile);
        for (uint64_t limit : {uint64_t(10000), uint64_t(0)}) {
            settings.InMemoryLimit = limit;
            CompileEBook(settings);
            EXPECT_EQ(ReadFile(settings.OutputFile), inMemory) << limit;
        }
        const EBookContents book = LoadEBook(settings.OutputFile);
        EXPECT_EQ(book.Catalog.Find(site + "/index.htm")->Title, "Big page");
        const StoredFileEntry* largeDef = book.Catalog.Find(site + "/large.htm");
        EXPECT_EQ(largeDef->Title, "Large");
        EXPECT_EQ(largeDef->Keywords, "late, words");
        EXPECT_TRUE(largeDef->HasFrameset);
        EXPECT_FALSE(largeDef->NoIndex);
        const StoredFileEntry* noise = book.Catalog.Find(site + "/noise.bin");
        EXPECT_FALSE(noise->Uncompressed);
        EXPECT_EQ(noise->StoredSize, 150000); // the coder gave up: stored plain
        EXPECT_TRUE(book.Catalog.Find(site + "/photo.jpg")->Uncompressed);
        // With embedding on, font references in pages are rewritten, so stored pages no longer
        // match the disk and the round trip is only checked without it.
        if (!embed) ExpectRoundTrip(book, settings.OutputFile);
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"book"});
}

// Extra folders include one with a trailing slash, a subfolder the site walk already covers and an
// empty entry; the catalog must still hold four files (index, a/b, x.css, deep/y.txt), identical
// in name and definition for one and two threads.
TEST_F(CompileTest, ExtraFoldersAndOneThreadGiveTheSameCatalog) {
    Site({{"index.htm", "<title>i</title>"}, {"a/b.htm", SampleText(3000)}});
    WriteFile(dir / "extra/x.css", SampleText(2000, 5));
    WriteFile(dir / "extra/deep/y.txt", "y");
    settings.ExtraFolders = {dir / "extra/", site + "/a", ""};
    settings.Threads = 1;
    CompileEBook(settings);
    const auto one = LoadEBook(settings.OutputFile);
    settings.Threads = 2;
    CompileEBook(settings);
    const auto two = LoadEBook(settings.OutputFile);
    ASSERT_EQ(one.Catalog.size(), 4u); // site/a is walked once
    ASSERT_EQ(two.Catalog.size(), one.Catalog.size());
    for (size_t i = 0; i < one.Catalog.size(); ++i) {
        EXPECT_EQ(one.Catalog[i].Name, two.Catalog[i].Name);
        EXPECT_EQ(one.Catalog[i].Def, two.Catalog[i].Def);
    }
    EXPECT_TRUE(one.Catalog.Contains(dir / "extra/deep/y.txt"));
    ExpectRoundTrip(two, settings.OutputFile);
}

// The second compile walks a site that now contains the first eBook; the catalog must still hold
// only index.htm.
TEST_F(CompileTest, OutputInsideTheSourceIsNotStored) {
    Site({{"index.htm", "i"}});
    settings.OutputFile = site + "/book";
    CompileEBook(settings);
    CompileEBook(settings); // the second compile finds the first eBook in the folder
    const auto book = LoadEBook(site + "/book");
    ASSERT_EQ(book.Catalog.size(), 1u);
    EXPECT_EQ(book.Catalog[0].Name, site + "/index.htm");
}

// Every target is a file the compile would read, so the compile must refuse before writing and
// name the target; the hard link checks that the same file under another name is caught too.
TEST_F(CompileTest, AnOutputThatIsAnInputIsRefusedBeforeWriting) {
    Site({{"index.htm", "page"}, {"a.txt", "source file"}});
    WriteFile(dir / "extra/e.txt", "extra file");
    WriteFile(dir / "icon.ico", "icon");
    WriteFile(dir / "lang.fwx", "translation");
    WriteFile(dir / "p.fwp", "profile");
    std::filesystem::create_hard_link(site + "/a.txt", dir / "out/second-name");
    settings.ExtraFolders = {dir / "extra"};
    settings.IconFile = dir / "icon.ico";
    settings.TranslationFile = dir / "lang.fwx";
    settings.OtherInputs = {dir / "p.fwp"};
    const std::string targets[] = {
        site + "/index.htm",     // the page
        site + "/a.txt",         // a file of the source folder
        dir / "out/second-name", // another name of one
        dir / "extra/e.txt",     // a file of an extra folder
        dir / "icon.ico",        dir / "lang.fwx", dir / "p.fwp",
        dir / "driver", // the program copied into the eBook
    };
    for (const std::string& target : targets) {
        settings.OutputFile = target;
        const auto before = ReadFile(target);
        try {
            CompileEBook(settings);
            ADD_FAILURE() << target << " was replaced";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("one of the files being read")) << target;
            EXPECT_THAT(e.what(), HasSubstr(target));
        }
        EXPECT_EQ(ReadFile(target), before) << target;
    }
    // Only the hard link is left in "out", so no output or temporary was created for any target.
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"second-name"});
}

// A ten-byte translation is stored as its raw bytes, while a 5000-byte text is stored smaller and
// must expand back to the original.
TEST_F(CompileTest, TranslationIsOneStoredItem) {
    Site({{"index.htm", "i"}});
    WriteFile(dir / "ten.fwx", "0123456789");
    settings.TranslationFile = dir / "ten.fwx";
    CompileEBook(settings);
    EXPECT_EQ(LoadEBook(settings.OutputFile).Translation,
              std::vector<uint8_t>({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));

    const std::string big = SampleText(5000);
    WriteFile(dir / "big.fwx", big);
    settings.TranslationFile = dir / "big.fwx";
    CompileEBook(settings);
    const auto block = LoadEBook(settings.OutputFile).Translation;
    EXPECT_LT(block.size(), big.size());
    compress::ItemCoder compressor;
    EXPECT_EQ(compressor.ExpandBytes(block), std::vector<uint8_t>(big.begin(), big.end()));
}

TEST_F(CompileTest, EmbeddedFontsAreRewrittenInPagesOnly) {
    const std::string css = "@font-face { src: url(file:///C|/fonts/a.eot); }";
    Site({{"index.htm", "<style>" + css + "</style>"}, {"style.css", css}});
    settings.EmbedFonts = true;
    CompileEBook(settings);
    const auto book = LoadEBook(settings.OutputFile);
    compress::ItemCoder compressor;
    auto page = ReadStoredBytes(settings.OutputFile, *book.Catalog.Find(site + "/index.htm"));
    auto text = compressor.ExpandBytes(page);
    EXPECT_THAT(std::string(text.begin(), text.end()),
                HasSubstr("src: url(fv32pp:C:/fonts/a.eot)"));
    auto sheet = compressor.ExpandBytes(
        ReadStoredBytes(settings.OutputFile, *book.Catalog.Find(site + "/style.css")));
    EXPECT_EQ(std::string(sheet.begin(), sheet.end()), css);
}

TEST_F(CompileTest, FailedCompileLeavesThePreviousEBookAndNoPartialFile) {
    Site({{"index.htm", "i"}, {"a.txt", SampleText(1000)}, {"victim.htm", "v"}});
    const std::string previous = "an earlier eBook";
    WriteFile(settings.OutputFile, previous);
    // The file disappears between the count and its storing.
    auto progress = [&](const CompileProgress& p) {
        if (p.Stage == CompileStage::Preparing && p.CurrentFile.ends_with("victim.htm"))
            std::filesystem::remove(p.CurrentFile);
        return true;
    };
    try {
        CompileEBook(settings, progress);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("victim.htm"));
    }
    EXPECT_EQ(fw::test::ReadText(settings.OutputFile), previous);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"book"});
}

TEST_F(CompileTest, UnreadableFileStopsTheCompile) {
    Site({{"index.htm", "i"}});
    // Reading this file fails even for the superuser.
    std::filesystem::create_symlink("/proc/self/mem", site + "/unreadable.bin");
    EXPECT_THROW(CompileEBook(settings), std::runtime_error);
    // No earlier eBook existed here, so the output folder must stay empty.
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(CompileTest, CancelDuringStoringLeavesNothing) {
    Site({{"index.htm", "i"}, {"a.txt", "a"}, {"b.txt", "b"}});
    WriteFile(settings.OutputFile, "previous");
    size_t stored = 0;
    EXPECT_THROW(CompileEBook(settings,
                              [&](const CompileProgress& p) {
                                  // Non-Compiling reports always continue; the first Compiling
                                  // report makes stored 1 (1 < 2, continue) and the second makes
                                  // it 2, returning false, so CompileCancelled is thrown.
                                  return p.Stage != CompileStage::Compiling || ++stored < 2;
                              }),
                 CompileCancelled);
    EXPECT_EQ(fw::test::ReadText(settings.OutputFile), "previous");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"book"});
}

TEST_F(CompileTest, NamesTheEBookCannotHoldStopBeforeWriting) {
    // A.htm and a.htm differ only in letter case; the error must name both, and nothing is
    // written.
    Site({{"index.htm", "i"}, {"A.htm", "1"}, {"a.htm", "2"}});
    try {
        CompileEBook(settings);
        FAIL() << "no error";
    } catch (const CompileError& e) {
        EXPECT_THAT(e.what(), HasSubstr(site + "/A.htm"));
        EXPECT_THAT(e.what(), HasSubstr(site + "/a.htm"));
    }
    EXPECT_TRUE(Leftovers().empty());

    // An empty output path fails with exactly kNoOutputFileMessage; the rethrow lets EXPECT_THROW
    // check the type as well.
    settings.OutputFile = "";
    EXPECT_THROW(
        {
            try {
                CompileEBook(settings);
            } catch (const CompileError& e) {
                EXPECT_STREQ(e.what(), kNoOutputFileMessage);
                throw;
            }
        },
        CompileError);
}

TEST_F(CompileTest, NamesHoldingControlBytesAreNotStored) {
    // No reader could use such a name: the viewer and the commands refuse it.
    Site({{"index.htm", "i"}, {"a\x1b[2J.htm", "1"}, {"line\nbreak.txt", "2"}});
    try {
        CompileEBook(settings);
        FAIL() << "no error";
    } catch (const CompileError& e) {
        const std::string message = e.what();
        EXPECT_THAT(message, HasSubstr("control bytes"));
        EXPECT_THAT(message, HasSubstr(site + "/a\\x1B[2J.htm"));
        EXPECT_THAT(message, HasSubstr(site + "/line\\x0Abreak.txt"));
        EXPECT_EQ(message.find('\x1b'), std::string::npos);
    }
    EXPECT_TRUE(Leftovers().empty());

    std::filesystem::remove(site + "/a\x1b[2J.htm");
    std::filesystem::remove(site + "/line\nbreak.txt");
    // With the site clean again, a control byte in the splash file name alone must still stop the
    // compile.
    settings.SplashFile = site + "/splash\x01.bmp";
    EXPECT_THROW(CompileEBook(settings), CompileError);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(CompileTest, AKeyTooLongToStoreIsRefusedWithoutShowingIt) {
    Site({{"index.htm", "i"}});
    std::string key;
    // "secret " is 7 bytes, so the loop stops at 43 copies, 301 bytes; the message must give that
    // length without any of the key's text.
    while (key.size() < 300)
        key += "secret ";
    settings.Options.EncryptionKey = key;
    try {
        CompileEBook(settings);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("EncryptionKey is " + std::to_string(key.size())));
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(CompileTest, AnEBookPastItsOffsetLimitIsNotWritten) {
    Site({{"index.htm", "i"}, {"big.bin", NoiseBytes(5000)}});
    WriteFile(settings.OutputFile, "previous");
    // 121 + 3000 = 3121 bytes, too few for big.bin's 5000 bytes after the driver, so the error
    // names that file and the offset limit.
    settings.SizeLimit = kDriver.size() + 3000; // as if the offsets ended here
    try {
        CompileEBook(settings);
        FAIL() << "no error";
    } catch (const CompileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("32-bit offsets"));
        EXPECT_THAT(e.what(), HasSubstr("big.bin"));
    }
    // 121 + 5010 = 5131 bytes; either failure must leave "previous" in place and nothing else in
    // the folder.
    settings.SizeLimit = kDriver.size() + 5010; // the files fit, the catalog does not
    EXPECT_THROW(CompileEBook(settings), CompileError);
    EXPECT_EQ(fw::test::ReadText(settings.OutputFile), "previous");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"book"});
}

// A missing page and a folder given as the page are both refused before anything is written.
TEST_F(CompileTest, ThePageMustExist) {
    Site({{"index.htm", "i"}});
    settings.PagePath = site + "/typo.htm";
    EXPECT_THROW(CompileEBook(settings), CompileError);
    settings.PagePath = site;
    EXPECT_THROW(CompileEBook(settings), CompileError);
    EXPECT_TRUE(Leftovers().empty());
}

// The last report must be Done at 100 percent with three files met and no current file; Compiling
// reports must never lower their percent and must all count three files.
TEST_F(CompileTest, ProgressCountsEveryFile) {
    Site({{"index.htm", "i"}, {"a.txt", "a"}, {"b/c.txt", "c"}});
    std::vector<CompileProgress> seen;
    CompileEBook(settings, [&](const CompileProgress& p) {
        seen.push_back(p);
        return true;
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().Stage, CompileStage::Done);
    EXPECT_EQ(seen.back().Percent, 100);
    EXPECT_EQ(seen.back().FilesMet, 3u);
    EXPECT_TRUE(seen.back().CurrentFile.empty());
    int last = -1;
    for (const auto& p : seen)
        if (p.Stage == CompileStage::Compiling) {
            EXPECT_GE(p.Percent, last);
            EXPECT_EQ(p.FilesTotal, 3u);
            last = p.Percent;
        }
}

// Text that is not a number, and the empty string, give 1000; 3000000 seconds would be 3000000000
// ms, above the int32 range, and comes back as 2147483647.
TEST(SplashMilliseconds, SecondsTimesAThousand) {
    EXPECT_EQ(SplashMilliseconds("5"), 5000);
    EXPECT_EQ(SplashMilliseconds("0"), 0);
    EXPECT_EQ(SplashMilliseconds("five"), 1000);
    EXPECT_EQ(SplashMilliseconds(""), 1000);
    EXPECT_EQ(SplashMilliseconds("3000000"), 2147483647);
}

} // namespace
} // namespace fw::authoring
