#include "content/ContentServer.h"

#include "TestEBook.h"
#include "common/ScopedEnv.h"
#include "compress/StreamHeader.h"
#include "content/ContentUrl.h"
#include "core/ReadAheadCache.h"
#include "core/TempFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace fw;
using namespace fw::content;
using namespace fw::content::testing;

namespace {

// A stand-in for the desktop's MIME database.
std::string TestMime(const std::string& fileName) {
    std::string_view ext = FileExtension(fileName);
    if (SameTextIgnoreCase(ext, ".htm")) return "text/html";
    if (SameTextIgnoreCase(ext, ".gif")) return "image/gif";
    if (SameTextIgnoreCase(ext, ".css")) return "text/css";
    return {};
}

const std::string kPage = "<html><title>Home</title><p><!--@name@--></p></html>";
constexpr char kPictureBytes[] = "GIF89a\0\1\2\3 picture bytes";
const std::string kPicture(kPictureBytes, sizeof kPictureBytes - 1);

class EBookServing : public ::testing::Test {
protected:
    void SetUp() override {
        ebookPath = folder.Write("book/site.fwb", "");
        std::vector<StoredFile> files = {
            {"/src/Site/index.htm", kPage + std::string(2000, ' '), true},
            {"/src/Site/img/Pic.gif", kPicture, false},
            {"/src/Site/docs/page.htm", "<p>docs page</p>", true},
            {"/src/Site/raw.htm", "<p><!--@name@--></p>", false},
            {"/src/Site/sub/index.htm", "<p>sub folder</p>", true},
            {"/src/Site/style.css", "body { color: black }", true},
            {"/src/Site/unbalanced.htm", "<!--@FWREPEAT@--><!--@name@-->", true},
            {"/src/Site/search.html", "<p>search</p>", true},
            {"/src/Site/functions.html", "<p>functions</p>", true},
        };
        contents = WriteEBook(ebookPath, files, "/src/Site");
        cache.Configure(8, 131072);
        Serve(false);
    }

    void Serve(bool allowExternal, bool useCache = true, size_t expandedCacheBytes = 16 << 20) {
        EBookSource source;
        source.file = ReadOnlyFile::Open(ebookPath);
        source.catalog = std::make_shared<const Catalog>(contents.Catalog);
        source.sourceRoot = contents.Tail.SourceRoot;
        source.ebookFolder = folder.path() + "/book";
        source.allowExternal = allowExternal;
        source.cache = useCache ? &cache : nullptr;
        source.expandedCacheBytes = expandedCacheBytes;
        server.ServeEBook(std::move(source));
        server.SetCurrentDocument("/src/Site/index.htm");
        server.SetMimeTypeLookup(TestMime);
    }

    ScratchFolder folder;
    std::string ebookPath;
    EBookContents contents;
    ReadAheadCache cache;
    ContentServer server;
};

} // namespace

TEST_F(EBookServing, ServesStoredAndCodedFilesThroughTheLinkRules) {
    struct Case {
        std::string url;
        ServeStatus status;
        std::string content, mime, redirect;
    } cases[] = {
        {"fv32pp:/src/Site/index.htm", ServeStatus::Ok, kPage + std::string(2000, ' '), "text/html",
         ""},
        {"fv32pp:/SRC/site/INDEX.HTM", ServeStatus::Ok, kPage + std::string(2000, ' '), "text/html",
         ""},
        {"fv32pp:/src/Site/img/pic.gif", ServeStatus::Ok, kPicture, "image/gif", ""},
        {"fv32pp:/src/Site/docs/page.htm?v=2#top", ServeStatus::Ok, "<p>docs page</p>", "text/html",
         ""},
        {"fv32pp:/src/Site/style.css", ServeStatus::Ok, "body { color: black }", "text/css", ""},
        // a folder stands for the main page's file name in it
        {"fv32pp:/src/Site/sub/", ServeStatus::Ok, "<p>sub folder</p>", "text/html",
         "fv32pp:/src/Site/sub/index.htm"},
        // the engine resolved a root-relative link against the scheme's root
        {"fv32pp:/docs/page.htm", ServeStatus::Ok, "<p>docs page</p>", "text/html",
         "fv32pp:/src/Site/docs/page.htm"},
        {"fv32pp:/src/Site/missing.htm", ServeStatus::InvalidUrl, "", "", ""},
        {"fv32pp:/src/Site/", ServeStatus::Ok, kPage + std::string(2000, ' '), "text/html",
         "fv32pp:/src/Site/index.htm"},
        {"fv32pp:/src/Site/docs", ServeStatus::InvalidUrl, "", "", ""},
        {"http://example.org/index.htm", ServeStatus::InvalidUrl, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ServeResult r = server.Serve(c.url);
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_EQ(Text(r.data), c.content);
        EXPECT_EQ(r.mimeType, c.mime);
        EXPECT_EQ(r.redirectUrl, c.redirect);
        EXPECT_FALSE(r.fromDisk);
    }
    // The files lie close together: after the first miss the rest come from the slot; a
    // file expanded once is not expanded again.
    EXPECT_EQ(cache.Misses(), 1);
    EXPECT_EQ(cache.Hits(), 4);
    EXPECT_EQ(server.Statistics().expandedHits, 3u);
}

// A query or a fragment is never part of the stored name: the page is served, and one
// reached through a root-relative or folder link is sent to its own URL with them, so that
// its script sees them.
TEST_F(EBookServing, LinksWithAQueryReachTheirPage) {
    struct Case {
        std::string url, content, redirect;
    } cases[] = {
        {"fv32pp:/src/Site/search.html?q=x", "<p>search</p>", ""},
        {"fv32pp:/src/Site/functions.html?x=1", "<p>functions</p>", ""},
        {"fv32pp:/src/Site/search.html?q=%3F#results", "<p>search</p>", ""},
        {"fv32pp:/search.html?q=x#r", "<p>search</p>", "fv32pp:/src/Site/search.html?q=x#r"},
        {"fv32pp:/src/Site/sub/?v=1", "<p>sub folder</p>", "fv32pp:/src/Site/sub/index.htm?v=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const ServeResult r = server.Serve(c.url);
        EXPECT_EQ(r.status, ServeStatus::Ok) << r.error;
        EXPECT_EQ(Text(r.data), c.content);
        EXPECT_EQ(r.redirectUrl, c.redirect);
    }
}

// A coded file is expanded into one buffer that the result, the expanded-file cache and
// every later request share; a result keeps its bytes after the server has moved on.
TEST_F(EBookServing, AnExpandedFileIsOneBufferSharedByEveryRequest) {
    ServeResult first = server.Serve("fv32pp:/src/Site/index.htm");
    ServeResult again = server.Serve("fv32pp:/SRC/Site/INDEX.htm");
    EXPECT_TRUE(first.data.SameBuffer(again.data));
    server.ServeFromDisk();
    again = ServeResult{};
    EXPECT_EQ(Text(first.data), kPage + std::string(2000, ' '));
}

TEST_F(EBookServing, TemplatePassAppliesToCodedPagesWhileAFormActionRuns) {
    server.SetTemplateVariables(TemplateVariableList{"name=Ann"});
    const std::string padding(2000, ' ');
    EXPECT_EQ(Text(server.Serve("fv32pp:/src/Site/index.htm").data),
              "<html><title>Home</title><p>Ann</p></html>" + padding);
    // stored unchanged: served as it is, markers included
    EXPECT_EQ(Text(server.Serve("fv32pp:/src/Site/raw.htm").data), "<p><!--@name@--></p>");

    // A page the template engine cannot fill is not shown.
    ServeResult bad = server.Serve("fv32pp:/src/Site/unbalanced.htm");
    EXPECT_EQ(bad.status, ServeStatus::Failed);
    EXPECT_NE(bad.error.find("Unbalanced repeat markers"), std::string::npos) << bad.error;

    server.SetTemplateVariables(std::nullopt);
    EXPECT_EQ(Text(server.Serve("fv32pp:/src/Site/index.htm").data), kPage + padding);
    EXPECT_EQ(server.Serve("fv32pp:/src/Site/unbalanced.htm").status, ServeStatus::Ok);
}

TEST_F(EBookServing, ExternalLocationsOnlyWhenAllowedAndOnlyBelowTheSourceFolder) {
    folder.Write("book/extra/notes.htm", "<p>beside</p>");
    folder.Write("outside.htm", "<p>outside</p>");
    folder.Write("bookx/notes.htm", "<p>neighbour</p>");
    // Symbolic links inside the eBook's folder that lead out of it, and one that stays in.
    std::filesystem::create_symlink(folder.path() + "/outside.htm",
                                    folder.path() + "/book/linked.htm");
    std::filesystem::create_directory_symlink(folder.path() + "/bookx", folder.path() + "/book/up");
    std::filesystem::create_directory_symlink(folder.path() + "/book/extra",
                                              folder.path() + "/book/more");
    // Where "/src/Sitex/notes.htm" would lead if "/src/Site" were taken for its folder.
    folder.Write("book/x/notes.htm", "<p>not below the source folder</p>");
    struct Case {
        std::string url;
        bool allowed;
        ServeStatus status;
        std::string content;
    } cases[] = {
        {"fv32pp:/src/Site/extra/notes.htm", false, ServeStatus::InvalidUrl, ""},
        {"fv32pp:/src/Site/extra/notes.htm", true, ServeStatus::Ok, "<p>beside</p>"},
        {"fv32pp:/src/site/EXTRA/notes.htm", true, ServeStatus::InvalidUrl, ""},
        {"fv32pp:/extra/notes.htm", true, ServeStatus::Ok, "<p>beside</p>"},
        {"fv32pp:/src/Site/../outside.htm", true, ServeStatus::InvalidUrl, ""},
        {"fv32pp:/src/Site/%2E%2E/%2E%2E/outside.htm", true, ServeStatus::InvalidUrl, ""},
        {"fv32pp:/src/Site/..%252F..%252F..%252Foutside.htm", true, ServeStatus::InvalidUrl, ""},
        {"fv32pp:/src/Sitex/notes.htm", true, ServeStatus::InvalidUrl, ""},
        {"fv32pp:/src/Site/linked.htm", true, ServeStatus::InvalidUrl, ""},
        {"fv32pp:/src/Site/up/notes.htm", true, ServeStatus::InvalidUrl, ""},
        {"fv32pp:/src/Site/more/notes.htm", true, ServeStatus::Ok, "<p>beside</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + (c.allowed ? " allowed" : " refused"));
        Serve(c.allowed);
        ServeResult r = server.Serve(c.url);
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_EQ(Text(r.data), c.content);
        if (r.status == ServeStatus::Ok) {
            EXPECT_TRUE(r.fromDisk);
            EXPECT_EQ(r.fileName, folder.path() + "/book/extra/notes.htm");
        }
    }
}

// Files beside the eBook are the author's media: no hidden file or folder (by its own name
// or where a link leads), never the settings store, by whatever name.
TEST_F(EBookServing, ExternalLocationsLendNoHiddenFileAndNeverTheSettingsStore) {
    namespace fs = std::filesystem;
    const std::string book = folder.path() + "/book";
    folder.Write("book/media/a.png", "picture");
    folder.Write("book/.ssh/id_rsa", "secret key");
    folder.Write("book/media/.notes.txt", "hidden");
    folder.Write("book/registry.db", "the settings store");
    fs::create_symlink(book + "/.ssh/id_rsa", book + "/key.txt");
    fs::create_symlink(book + "/registry.db", book + "/settings.txt");
    fs::create_symlink(book + "/media/a.png", book + "/.alias.png");
    const fw::test::ScopedEnv store("FOLIOWEAVER_REGISTRY", book + "/registry.db");
    Serve(true);
    struct Case {
        std::string url;
        std::string served; // empty: refused as no such file
    } cases[] = {
        {"fv32pp:/src/Site/media/a.png", "picture"},
        {"fv32pp:/src/Site/.ssh/id_rsa", ""},
        {"fv32pp:/src/Site/%2Essh/id_rsa", ""},
        {"fv32pp:/src/Site/media/.notes.txt", ""},
        {"fv32pp:/src/Site/key.txt", ""},
        {"fv32pp:/src/Site/.alias.png", ""},
        {"fv32pp:/src/Site/registry.db", ""},
        {"fv32pp:/src/Site/settings.txt", ""},
        {"fv32pp:/.ssh/id_rsa", ""}, // root-relative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const ServeResult r = server.Serve(c.url);
        EXPECT_EQ(Text(r.data), c.served);
        EXPECT_EQ(r.status, c.served.empty() ? ServeStatus::InvalidUrl : ServeStatus::Ok);
    }
    // An eBook lying directly in the reader's home folder lends nothing.
    const fw::test::ScopedEnv home("HOME", book);
    Serve(true);
    EXPECT_EQ(server.Serve("fv32pp:/src/Site/media/a.png").status, ServeStatus::InvalidUrl);
}

// A file larger than the program shows is refused before any of it is read or expanded,
// whatever its stored bytes; so is one beside the eBook.
TEST_F(EBookServing, FilesLargerThanTheProgramShowsAreRefused) {
    auto item = [](int32_t size) {
        compress::StreamHeader header;
        header.CompressID = {'L', 'H', '5'};
        header.uncompressedSize = size;
        const auto bytes = header.Encode();
        // The coded bytes do not matter: nothing is expanded.
        return std::string(bytes.begin(), bytes.end()) + std::string(100, 'x');
    };
    fw::test::TestEBookSpec spec;
    spec.tail.SourceRoot = "/src/Site";
    spec.options.AllowExternal = true;
    spec.files = {
        {"/src/Site/huge.htm", item(int32_t(kLargestShownFile + 1)), true},
        {"/src/Site/largest.htm", item(int32_t(kLargestShownFile)), true},
    };
    spec.files[0].storedAsGiven = spec.files[1].storedAsGiven = true;
    contents = fw::test::WriteTestEBook(ebookPath, spec);
    Serve(true);
    const ServeResult huge = server.Serve("fv32pp:/src/Site/huge.htm");
    EXPECT_EQ(huge.status, ServeStatus::Failed);
    EXPECT_NE(Text(huge.errorPage).find("more than the program shows"), std::string::npos);
    // At the limit the file is expanded (and found damaged here).
    const ServeResult largest = server.Serve("fv32pp:/src/Site/largest.htm");
    EXPECT_EQ(largest.status, ServeStatus::Failed);
    EXPECT_EQ(Text(largest.errorPage).find("more than the program shows"), std::string::npos);

    // Beside the eBook: a sparse file, never read.
    const std::string big = folder.path() + "/book/big.htm";
    { std::ofstream out(big, std::ios::binary); }
    std::filesystem::resize_file(big, kLargestShownFile + 1);
    const ServeResult beside = server.Serve("fv32pp:/src/Site/big.htm");
    EXPECT_EQ(beside.status, ServeStatus::Failed);
    EXPECT_NE(Text(beside.errorPage).find("more than the program shows"), std::string::npos);
}

TEST_F(EBookServing, DamagedStoredBytesFailTheRequest) {
    // A coded item with a damaged byte in its coded data, and a file stored unchanged
    // whose catalog entry claims a few bytes more than the eBook file holds: nothing but
    // the size check refuses the latter (it is smaller than a slot, so the cache reads it).
    const StoredFileEntry home = *contents.Catalog.Find("/src/site/index.htm");
    StoredFileEntry pastEnd = *contents.Catalog.Find("/src/site/img/pic.gif");
    pastEnd.StoredSize = int32_t(std::filesystem::file_size(ebookPath)) - pastEnd.FileOffset + 10;
    contents.Catalog.Add("/src/site/past.gif", pastEnd);
    {
        std::fstream f(ebookPath, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(home.FileOffset + 40);
        f.put('\x5a');
    }
    struct Case {
        std::string name, error;
    } cases[] = {
        {"past.gif", "past.gif: " + ebookPath + ": /src/site/past.gif: stored size " +
                         std::to_string(pastEnd.StoredSize) + " runs past the end of the file"},
        {"index.htm", "index.htm: Bad decode table in archive!"},
    };
    for (bool useCache : {true, false}) {
        SCOPED_TRACE(useCache ? "through the cache" : "direct reads");
        Serve(false, useCache);
        for (const Case& c : cases) {
            ServeResult r = server.Serve("fv32pp:/src/Site/" + c.name);
            EXPECT_EQ(r.status, ServeStatus::Failed) << c.name;
            EXPECT_TRUE(r.data.empty());
            EXPECT_TRUE(r.error.ends_with(c.error)) << r.error;
        }
        EXPECT_EQ(server.Serve("fv32pp:/src/Site/docs/page.htm").status, ServeStatus::Ok);
    }
}

// A request that fails carries the program's own page: the file by its name below the
// source folder (the author's folders stay out), HTML-escaped, and the fault; a link out
// of the source folder by the path it names.
TEST_F(EBookServing, FailedRequestsCarryAPageNamingTheFileAndTheFault) {
    StoredFileEntry broken = *contents.Catalog.Find("/src/site/index.htm");
    broken.StoredSize = 24; // the coded item's header and three bytes
    contents.Catalog.Add("/src/site/docs/<b>&\"x\".htm", broken);
    contents.Catalog.Add("/elsewhere/extra/cut.htm", broken); // from an extra folder
    Serve(false);
    struct Case {
        std::string url, name, fault;
    } cases[] = {
        {"fv32pp:/src/Site/missing%20page.htm", "missing page.htm",
         "This eBook holds no such file."},
        {"fv32pp:/src/Site/docs/%3Cb%3E&%22x%22.htm", "docs/&lt;b&gt;&amp;&quot;x&quot;.htm",
         "Its stored bytes are damaged: "},
        {"fv32pp:/elsewhere/extra/cut.htm", "cut.htm", "Its stored bytes are damaged: "},
        // A link out of the source folder is named whole: the eBook holds a file of that
        // name of its own.
        {"fv32pp:/usr/share/doc/pkg/html/index.htm", "/usr/share/doc/pkg/html/index.htm",
         "This link points outside the eBook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ServeResult r = server.Serve(c.url);
        ASSERT_NE(r.status, ServeStatus::Ok);
        const std::string page = Text(r.errorPage);
        EXPECT_NE(page.find("<title>Cannot show " + c.name + "</title>"), std::string::npos)
            << page;
        EXPECT_NE(page.find(c.fault), std::string::npos) << page;
        EXPECT_EQ(page.find("/src/"), std::string::npos) << page;
        EXPECT_EQ(page.find("/elsewhere"), std::string::npos) << page;
        EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
    }
    EXPECT_TRUE(server.Serve("fv32pp:/src/Site/docs/page.htm").errorPage.empty());
}

// The eBook is read through the file opened when it was loaded: an eBook renamed over its
// path meanwhile (a recompile to the same output) is not seen.
TEST_F(EBookServing, AnEBookRenamedOverTheOpenOneIsNotServed) {
    const std::string other = folder.path() + "/other.fwb";
    WriteEBook(other,
               {{"/src/Site/index.htm", "<p>the new home page, of another length</p>", true},
                {"/src/Site/img/Pic.gif", "GIF89a new picture", false},
                {"/src/Site/docs/page.htm", "<p>new docs</p>", true}},
               "/src/Site");
    for (bool useCache : {true, false}) {
        SCOPED_TRACE(useCache ? "through the cache" : "direct reads");
        cache.Configure(8, 131072);
        Serve(false, useCache, 0);
        std::filesystem::copy_file(ebookPath, ebookPath + ".old",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(other, ebookPath);
        EXPECT_EQ(Text(server.Serve("fv32pp:/src/Site/index.htm").data),
                  kPage + std::string(2000, ' '));
        EXPECT_EQ(Text(server.Serve("fv32pp:/src/Site/img/pic.gif").data), kPicture);
        EXPECT_EQ(Text(server.Serve("fv32pp:/src/Site/docs/page.htm").data), "<p>docs page</p>");
        EXPECT_EQ(Text(server.ReadFileBytes("/src/Site/docs/page.htm")), "<p>docs page</p>");
        // The next round starts from the old eBook again.
        std::filesystem::rename(ebookPath, other);
        std::filesystem::rename(ebookPath + ".old", ebookPath);
    }
}

TEST_F(EBookServing, StoredFilesOpenedOutsideGoToThePrivateTemporaryFolder) {
    TempCopies list;
    std::string written = ExtractToTemp("/src/Site/docs/page.htm", server.Reader(), list);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, TempFolder() + "/page.htm");
    std::ifstream in(written, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<p>docs page</p>");
    EXPECT_TRUE(ExtractToTemp("/src/Site/nothing.doc", server.Reader(), list).empty());
    list.DeleteAll();
}

TEST_F(EBookServing, ManyThreadsServeAtOnce) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (t == 0 && i % 10 == 0) server.SetCurrentDocument("/src/Site/index.htm");
                ServeResult a = server.Serve("fv32pp:/src/Site/docs/page.htm");
                ServeResult b = server.Serve("fv32pp:/src/Site/img/pic.gif");
                if (Text(a.data) != "<p>docs page</p>" || Text(b.data) != kPicture) ++wrong;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

TEST(AuthoringServing, ServesFilesFromDiskWithTheLinkRules) {
    ScratchFolder folder;
    const std::string site = folder.path() + "/site";
    folder.Write("site/index.htm", "<p><!--@name@--> home</p>");
    folder.Write("site/b.htm", "<p>b</p>");
    folder.Write("site/sub/index.htm", "<p>sub</p>");
    folder.Write("site/a b.htm", "<p>blank</p>");
    ContentServer server; // authoring mode from the start
    server.SetCurrentDocument(site + "/index.htm");
    EXPECT_FALSE(server.PresentationMode());

    struct Case {
        std::string url;
        ServeStatus status;
        std::string content, redirect;
    } cases[] = {
        {"fv32pp:" + site + "/index.htm", ServeStatus::Ok, "<p><!--@name@--> home</p>", ""},
        {"fv32pp:" + site + "/a%20b.htm", ServeStatus::Ok, "<p>blank</p>", ""},
        {"fv32pp:" + site + "/sub/", ServeStatus::Ok, "<p>sub</p>",
         "fv32pp:" + site + "/sub/index.htm"},
        {"fv32pp:/b.htm", ServeStatus::Ok, "<p>b</p>", "fv32pp:" + site + "/b.htm"},
        {"fv32pp:" + site + "/missing.htm", ServeStatus::InvalidUrl, "", ""},
        {"fv32pp:" + site + "/sub", ServeStatus::InvalidUrl, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ServeResult r = server.Serve(c.url);
        EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_EQ(Text(r.data), c.content);
        EXPECT_EQ(r.redirectUrl, c.redirect);
        EXPECT_EQ(r.fromDisk, r.status == ServeStatus::Ok);
        EXPECT_TRUE(r.mimeType.empty()); // no lookup installed: no type reported
    }

    server.SetTemplateVariables(TemplateVariableList{"name=Ann"});
    EXPECT_EQ(Text(server.Serve("fv32pp:" + site + "/index.htm").data), "<p>Ann home</p>");
}

// A previewed page reads what a compile of it would store (its folder and the page's extra
// folders, nothing hidden) and the help pages, never any other file of the disk, however
// the path or a symbolic link is made.
TEST(AuthoringServing, APreviewedPageReadsOnlyItsFoldersAndTheHelpPages) {
    namespace fs = std::filesystem;
    ScratchFolder folder;
    const std::string root = folder.path();
    folder.Write("site/index.htm", "home");
    folder.Write("site/sub/p.htm", "sub page");
    folder.Write("site/.hidden/secret.htm", "hidden folder");
    folder.Write("site/.env", "hidden file");
    folder.Write("extra/e.htm", "extra page");
    folder.Write("help/index.htm", "help");
    folder.Write("outside/secret.txt", "secret");
    folder.Write("sitex/near.htm", "a folder whose name starts like the page's");
    folder.Write("other/page.htm", "other page");
    fs::create_symlink(root + "/outside/secret.txt", root + "/site/link-out.txt");
    fs::create_symlink(root + "/outside", root + "/site/linkdir");
    fs::create_symlink(root + "/site/sub/p.htm", root + "/site/link-in.htm");

    ContentServer server;
    server.SetCurrentDocument(root + "/site/index.htm");
    server.SetPreviewFolders({root + "/site/index.htm", {root + "/extra"}, {root + "/help"}});

    struct Case {
        std::string path;
        std::string served; // empty: refused
    };
    const Case whileSite[] = {
        {"/site/index.htm", "home"},
        {"/site/sub/p.htm", "sub page"},
        {"/site/link-in.htm", "sub page"},
        {"/extra/e.htm", "extra page"},
        {"/help/index.htm", "help"},
        {"/outside/secret.txt", ""},
        {"/site/link-out.txt", ""},
        {"/site/linkdir/secret.txt", ""},
        {"/site/../outside/secret.txt", ""},
        {"/site/sub/../../outside/secret.txt", ""},
        {"/site/.hidden/secret.htm", ""},
        {"/site/.env", ""},
        {"/sitex/near.htm", ""},
        {"/other/page.htm", ""},
    };
    auto check = [&](const Case& c) {
        SCOPED_TRACE(c.path);
        const std::string url = "fv32pp:" + root + c.path;
        ServeResult r = server.Serve(url);
        EXPECT_EQ(Text(r.data), c.served);
        EXPECT_EQ(Text(server.ReadFileBytes(root + c.path)), c.served);
        if (c.served.empty()) {
            EXPECT_EQ(r.status, ServeStatus::InvalidUrl);
            EXPECT_NE(r.error.find("Outside the page's folders"), std::string::npos) << r.error;
        }
    };
    for (const Case& c : whileSite)
        check(c);
    // The settings store in a page's folder, under a name that is not hidden.
    {
        folder.Write("site/registry.db", "the settings store");
        const fw::test::ScopedEnv store("FOLIOWEAVER_REGISTRY", root + "/site/registry.db");
        check({"/site/registry.db", ""});
    }
    // Any file of the disk by its own path, or as a root-relative link.
    EXPECT_EQ(server.Serve("fv32pp:/etc/passwd").status, ServeStatus::InvalidUrl);
    EXPECT_TRUE(server.ReadFileBytes("/etc/passwd").empty());

    // Another page: its own folder, the help pages, and not the extra folders of the first.
    server.SetCurrentDocument(root + "/other/page.htm");
    for (const Case& c : {Case{"/other/page.htm", "other page"}, Case{"/help/index.htm", "help"},
                          Case{"/extra/e.htm", ""}, Case{"/site/index.htm", ""}})
        check(c);

    // No page yet: the help pages only.
    server.SetCurrentDocument("");
    for (const Case& c : {Case{"/help/index.htm", "help"}, Case{"/other/page.htm", ""}})
        check(c);
}
