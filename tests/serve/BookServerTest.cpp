// The server's answers, in process: requests handed to BookServer as the HTTP listener
// hands them, responses read as the listener sends them.
#include "serve/BookServer.h"
#include "serve/HttpRules.h"
#include "serve/RequestTarget.h"
#include "serve/SearchResults.h"

#include "common/TempDir.h"
#include "search/EBookPages.h"
#include "search/Searcher.h"
#include "serve/ServeTestBook.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

namespace {

using namespace fw;
using namespace fw::serve;
namespace tb = fw::search::testbook;
namespace servebook = fw::test::servebook;

class FakeRequest final : public HttpRequest {
public:
    FakeRequest(std::string method, std::string target,
                std::vector<std::pair<std::string, std::string>> headers)
        : method_(std::move(method)), target_(std::move(target)), headers_(std::move(headers)) {}
    std::string_view Method() const override { return method_; }
    std::string_view Target() const override { return target_; }
    const char* Header(const char* name) const override {
        for (const auto& [n, v] : headers_)
            if (strcasecmp(n.c_str(), name) == 0) return v.c_str();
        return nullptr;
    }

private:
    std::string method_, target_;
    std::vector<std::pair<std::string, std::string>> headers_;
};

struct Reply {
    int status = 0;
    std::map<std::string, std::string> headers;
    std::string body;

    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

std::string Gunzip(const std::string& zipped) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, 16 + 15), Z_OK);
    std::string out(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zipped.data()));
    z.avail_in = static_cast<uInt>(zipped.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

class BookServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        OptionsRecord options;
        options.AllowExternal = true; // the server serves nothing beside the eBook all the same
        tb::WriteBook(dir_ / "book.exe", servebook::Pages(), options);
        test::WriteFile(dir_ / "secret.txt", "the secret beside the eBook");
        test::WriteFile(dir_ / "sub/secret.txt", "the secret beside the eBook");
        tb::WriteBook(dir_ / "other/second.exe", {{"index.htm", "<title>Second</title>x"}}, {},
                      tb::TestId(9));
        Start();
    }

    void Start() {
        std::vector<std::unique_ptr<ServedBook>> books;
        books.push_back(std::make_unique<ServedBook>(dir_ / "book.exe", "book.exe", largest_));
        books.push_back(std::make_unique<ServedBook>(dir_ / "other/second.exe", "second.exe"));
        ServeOptions options;
        options.cacheBytes = 64 * 1024; // files above 8 KiB are not kept
        options.maxAgeSeconds = 120;
        server_ = std::make_unique<BookServer>(std::move(books), options,
                                               MimeTypes(std::vector<std::string>{}));
    }

    Reply Send(const std::string& target,
               std::vector<std::pair<std::string, std::string>> headers = {},
               const std::string& method = "GET") {
        const FakeRequest request(method, target, std::move(headers));
        const std::shared_ptr<const HttpResponse> r = server_->Handle(request);
        Reply reply;
        reply.status = r->status;
        for (const HttpHeader& h : r->headers) {
            EXPECT_FALSE(reply.headers.count(h.name)) << "twice: " << h.name;
            reply.headers[h.name] = h.value;
        }
        if (r->fromFile) {
            reply.body.resize(r->file.length);
            reply.body.resize(
                r->file.file->ReadAt(r->file.offset, reply.body.data(), reply.body.size()));
        } else {
            reply.body.assign(r->body.begin(), r->body.end());
        }
        if (r->status != 304) {
            EXPECT_EQ(reply.Header("X-Content-Type-Options"), "nosniff") << target;
            EXPECT_EQ(reply.Header("Content-Security-Policy"), kContentSecurityPolicy) << target;
        }
        return reply;
    }

    test::TempDir dir_;
    uint64_t largest_ = kLargestServedFile; // of book.exe
    std::unique_ptr<BookServer> server_;
};

TEST_F(BookServerTest, EveryStoredFileIsItsBytesWithItsType) {
    for (const tb::Page& page : servebook::Pages()) {
        const Reply r = Send("/book.exe/" + EscapePath(page.name));
        EXPECT_EQ(r.status, 200) << page.name;
        EXPECT_EQ(r.body, page.text) << page.name;
        EXPECT_EQ(r.Header("Cache-Control"), "public, max-age=120") << page.name;
        EXPECT_EQ(r.Header("Accept-Ranges"), "bytes") << page.name;
        EXPECT_FALSE(r.Header("ETag").empty()) << page.name;
        EXPECT_FALSE(r.Header("Last-Modified").empty()) << page.name;
    }
    // Twice: the second from the response cache, the same.
    EXPECT_EQ(Send("/book.exe/style.css").body, servebook::Pages()[1].text);
    const std::map<std::string, std::string> types = {
        {"index.htm", "text/html"}, {"style.css", "text/css"},    {"pic.png", "image/png"},
        {"movie.mp4", "video/mp4"}, {"100%25.txt", "text/plain"}, {"sub/b.html", "text/html"}};
    for (const auto& [name, type] : types)
        EXPECT_EQ(Send("/book.exe/" + name).Header("Content-Type"), type) << name;
    // Letter case does not matter, as in the viewer.
    EXPECT_EQ(Send("/book.exe/SUB/B.HTML").body, servebook::Pages()[5].text);
}

TEST_F(BookServerTest, EntityTagsAndDatesAnsweredWith304) {
    for (const std::string target : {"/book.exe/style.css", "/book.exe/movie.mp4"}) {
        const Reply first = Send(target);
        const std::string etag = first.Header("ETag");
        ASSERT_TRUE(etag.starts_with("\"")) << target;
        const std::string modified = first.Header("Last-Modified");
        struct Case {
            std::vector<std::pair<std::string, std::string>> headers;
            int status;
        };
        const std::string later = HttpDate(ParseHttpDate(modified).value() + 10);
        const std::string earlier = HttpDate(ParseHttpDate(modified).value() - 10);
        const Case cases[] = {
            {{{"If-None-Match", etag}}, 304},
            {{{"If-None-Match", "W/" + etag}}, 304},
            {{{"If-None-Match", "\"other\", " + etag}}, 304},
            {{{"If-None-Match", "\"other\""}}, 200},
            {{{"If-Modified-Since", modified}}, 304},
            {{{"If-Modified-Since", later}}, 304},
            {{{"If-Modified-Since", earlier}}, 200},
            {{{"If-Modified-Since", "not a date"}}, 200},
            // If-None-Match decides when both are there.
            {{{"If-None-Match", "\"other\""}, {"If-Modified-Since", later}}, 200},
        };
        for (const Case& c : cases) {
            const Reply r = Send(target, c.headers);
            EXPECT_EQ(r.status, c.status) << target << " " << c.headers[0].second;
            if (r.status == 304) {
                EXPECT_EQ(r.body, "");
                EXPECT_EQ(r.Header("ETag"), etag);
                EXPECT_EQ(r.Header("Cache-Control"), "public, max-age=120");
            }
        }
    }
    // Another eBook, another identifier: the same bytes get another tag.
    EXPECT_NE(Send("/book.exe/").Header("ETag"), Send("/second.exe/").Header("ETag"));
}

TEST_F(BookServerTest, ByteRanges) {
    // pic.png is kept in the response cache, movie.mp4 is read from the file in pieces.
    for (const std::string name : {"pic.png", "movie.mp4"}) {
        const std::string whole = Send("/book.exe/" + name).body;
        const std::string etag = Send("/book.exe/" + name).Header("ETag");
        const std::string size = std::to_string(whole.size());
        struct Case {
            std::string range;
            int status;
            size_t first, length;
        };
        const Case cases[] = {
            {"bytes=0-9", 206, 0, 10},
            {"bytes=100-", 206, 100, whole.size() - 100},
            {"bytes=-5", 206, whole.size() - 5, 5},
            {"bytes=10-99999999", 206, 10, whole.size() - 10},
            {"bytes=" + size + "-", 416, 0, 0},
            {"bytes=0-1,4-5", 200, 0, whole.size()},
            {"lines=1-2", 200, 0, whole.size()},
        };
        for (const Case& c : cases) {
            const Reply r = Send("/book.exe/" + name, {{"Range", c.range}});
            EXPECT_EQ(r.status, c.status) << name << " " << c.range;
            if (c.status == 416) {
                EXPECT_EQ(r.Header("Content-Range"), "bytes */" + size);
                EXPECT_EQ(r.body, "");
                continue;
            }
            EXPECT_EQ(r.body, whole.substr(c.first, c.length)) << name << " " << c.range;
            if (c.status == 206) {
                EXPECT_EQ(r.Header("Content-Range"), "bytes " + std::to_string(c.first) + "-" +
                                                         std::to_string(c.first + c.length - 1) +
                                                         "/" + size);
            }
        }
        // If-Range with the current tag keeps the range; with another the whole body comes.
        EXPECT_EQ(Send("/book.exe/" + name, {{"Range", "bytes=0-9"}, {"If-Range", etag}}).status,
                  206);
        EXPECT_EQ(
            Send("/book.exe/" + name, {{"Range", "bytes=0-9"}, {"If-Range", "\"old\""}}).status,
            200);
    }
}

TEST_F(BookServerTest, GzipForClientsThatTakeIt) {
    const std::string css = servebook::Pages()[1].text;
    const Reply plain = Send("/book.exe/style.css");
    const Reply zipped = Send("/book.exe/style.css", {{"Accept-Encoding", "gzip, deflate"}});
    EXPECT_EQ(plain.Header("Content-Encoding"), "");
    EXPECT_EQ(zipped.Header("Content-Encoding"), "gzip");
    EXPECT_EQ(plain.Header("Vary"), "Accept-Encoding");
    EXPECT_EQ(zipped.Header("Vary"), "Accept-Encoding");
    EXPECT_LT(zipped.body.size(), css.size());
    EXPECT_EQ(Gunzip(zipped.body), css);
    // The two bodies differ, and so do their tags; either revalidates.
    EXPECT_NE(zipped.Header("ETag"), plain.Header("ETag"));
    EXPECT_EQ(Send("/book.exe/style.css",
                   {{"Accept-Encoding", "gzip"}, {"If-None-Match", zipped.Header("ETag")}})
                  .status,
              304);
    EXPECT_EQ(Send("/book.exe/style.css", {{"Accept-Encoding", "gzip;q=0"}}).body, css);
    // A range is of the plain body.
    EXPECT_EQ(
        Send("/book.exe/style.css", {{"Accept-Encoding", "gzip"}, {"Range", "bytes=0-3"}}).body,
        "body");
    // Pictures are never gzipped.
    EXPECT_EQ(Send("/book.exe/pic.png", {{"Accept-Encoding", "gzip"}}).Header("Content-Encoding"),
              "");
}

TEST_F(BookServerTest, LibraryHomePagesFoldersAndRootRelativeLinks) {
    const Reply library = Send("/");
    EXPECT_EQ(library.status, 200);
    EXPECT_NE(library.body.find("<a href=\"/book.exe/\">Home &amp; hearth</a>"), std::string::npos)
        << library.body;
    EXPECT_NE(library.body.find("book.exe, 5 pages"), std::string::npos);
    EXPECT_NE(library.body.find("<a href=\"/second.exe/\">Second</a>"), std::string::npos);
    EXPECT_NE(library.body.find("second.exe, 1 page<"), std::string::npos);

    struct Case {
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        int status;
        std::string location;
    };
    const Case cases[] = {
        {"/book.exe", {}, 301, "/book.exe/"},
        {"/book.exe?x=1", {}, 301, "/book.exe/?x=1"},
        {"/book.exe/sub/", {}, 302, "/book.exe/sub/index.htm"},
        {"/book.exe/sub/?q=2", {}, 302, "/book.exe/sub/index.htm?q=2"},
        // Root-relative links mean the root of the linking page's eBook.
        {"/style.css", {{"Referer", "http://h:1/book.exe/sub/b.html"}}, 302, "/book.exe/style.css"},
        {"/sub/b.html?a",
         {{"Referer", "http://h/second.exe/x.htm"}},
         302,
         "/second.exe/sub/b.html?a"},
        // Two eBooks and no page to tell which: none.
        {"/style.css", {}, 404, ""},
        {"/style.css", {{"Referer", "http://h/nobook/x.htm"}}, 404, ""},
    };
    for (const Case& c : cases) {
        const Reply r = Send(c.target, c.headers);
        EXPECT_EQ(r.status, c.status) << c.target;
        EXPECT_EQ(r.Header("Location"), c.location) << c.target;
    }
    EXPECT_EQ(Send("/book.exe/").body, servebook::Pages()[0].text);
    EXPECT_EQ(Send("/second.exe/").body, "<title>Second</title>x");
}

TEST_F(BookServerTest, HostileTargetsReachNothingOutsideTheEBook) {
    const std::vector<std::string> targets = {
        "/book.exe/../secret.txt",
        "/book.exe/%2e%2e/secret.txt",
        "/book.exe/%2E%2E%2Fsecret.txt",
        "/book.exe/..%2fsecret.txt",
        "/book.exe/..%5csecret.txt",
        "/book.exe/%252e%252e/secret.txt",
        "/book.exe/secret.txt", // beside the eBook, though its options allow that
        "/book.exe/sub/secret.txt",
        "/book.exe/sub/../../secret.txt",
        "/book.exe/sub/%2e%2e/%2e%2e/secret.txt",
        "/book.exe/.%2e/secret.txt",
        "/book.exe//etc/passwd",
        "/book.exe/%00secret.txt",
        "/book.exe/secret.txt%00.htm",
        "/book.exe/\\..\\secret.txt",
        "/book.exe/%c0%ae%c0%ae/secret.txt", // overlong dots
        "/book.exe/%%32%65%%32%65/secret.txt",
        "/book.exe/" + (dir_ / "secret.txt"),
        "/book.exe/home/ann/Site/index.htm",
        "/other/second.exe",
        "/" + dir_.path().substr(1) + "/secret.txt",
        "/etc/passwd",
        "/..",
        "/%2e%2e/%2e%2e/etc/passwd",
        "/book.exe/-/",
        "/book.exe/-/search/",
        "/book.exe/-/nothing",
        "http://evil/book.exe/index.htm",
        "book.exe/index.htm",
        "/book.exe/index.htm#x",
        "/book.exe/a%",
        "/book.exe/" + std::string(3000, 'a'),
    };
    for (const std::string& target : targets) {
        const Reply r = Send(target);
        EXPECT_TRUE(r.status == 400 || r.status == 404) << target << ": " << r.status;
        EXPECT_EQ(r.body.find("secret beside"), std::string::npos) << target;
        EXPECT_EQ(r.body.find("root:"), std::string::npos) << target;
        EXPECT_EQ(r.Header("Cache-Control"), "no-cache") << target;
    }
}

TEST_F(BookServerTest, ProgramLinksAndFormActionsGetANotice) {
    for (const std::string target : {"/book.exe/%3Esetup.exe", "/book.exe/sub/%3esetup.exe%20-x"}) {
        const Reply r = Send(target);
        EXPECT_EQ(r.status, 404) << target;
        EXPECT_NE(r.body.find("runs no programs"), std::string::npos) << target;
    }
    for (const auto& [method, target] : std::vector<std::pair<std::string, std::string>>{
             {"GET", "/book.exe/sub/PRINT?x=1"},
             {"POST", "/book.exe/sub/PRINT?r.htm"},
             {"POST", "/book.exe/FILEC?out.txt+thanks.htm"}}) {
        const Reply r = Send(target, {}, method);
        EXPECT_EQ(r.status, 404) << method << " " << target;
        EXPECT_NE(r.body.find("does not run it"), std::string::npos) << target;
    }
    for (const std::string method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
        const Reply r = Send("/book.exe/index.htm", {}, method);
        EXPECT_EQ(r.status, 405) << method;
        EXPECT_EQ(r.Header("Allow"), "GET, HEAD") << method;
    }
}

TEST_F(BookServerTest, SearchAnswersAsTheSearcherDoes) {
    const EBookContents book = LoadEBook(dir_ / "book.exe");
    const auto pages = search::EBookPages::Open(dir_ / "book.exe");
    for (const std::string scope : {"all", "titles", "keywords"}) {
        for (const std::string text : {"cat", "PAGE", "home", "nothing at all", "\xC3\xA9"}) {
            const search::SearchResult expected = search::RunSearch(
                pages, search::AllEntries(book.Catalog),
                search::SearchRequest::For(text, *search::ScopeFromName(scope), book.Options));
            std::vector<ServedHit> hits;
            for (const search::SearchHit& h : expected.Hits)
                hits.push_back({search::NameBelowRoot(h.Location.Url, tb::kSourceRoot), h.Caption});
            const Reply r = Send("/book.exe/-/search?q=" + EscapeQueryValue(text) +
                                 "&scope=" + scope + "&format=json");
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.Header("Content-Type"), "application/json; charset=utf-8");
            EXPECT_EQ(r.body, SearchResultsJson(hits)) << scope << " " << text;
        }
    }
    const Reply cats = Send("/book.exe/-/search?q=cat&format=json");
    EXPECT_EQ(cats.body, "[{\"name\": \"index.htm\", \"title\": \"Home & hearth\"},\n"
                         " {\"name\": \"sub/index.htm\", \"title\": \"Sub home\"}]\n");
    const Reply page = Send("/book.exe/-/search?q=cat+in");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<a href=\"/book.exe/sub/index.htm\">Sub home</a>"), std::string::npos)
        << page.body;
    EXPECT_NE(page.body.find("a cat in the sub folder"), std::string::npos);
    EXPECT_EQ(page.body.find("Hidden"), std::string::npos);
    EXPECT_EQ(Send("/book.exe/-/search").status, 200); // the form alone
    EXPECT_EQ(Send("/book.exe/-/search?q=x&scope=body").status, 400);
    EXPECT_EQ(Send("/book.exe/-/search?q=x&format=xml").status, 400);
    // Search text is escaped on the page.
    EXPECT_EQ(Send("/book.exe/-/search?q=%3Cscript%3E").body.find("<script>"), std::string::npos);
}

TEST_F(BookServerTest, AChangedEBookIsServedAnewWithoutARestart) {
    const Reply before = Send("/book.exe/style.css");
    // A recompile: a new file renamed over the old one.
    tb::WriteBook(dir_ / "new.exe", {{"index.htm", "<title>New</title>"}, {"style.css", "p{}"}}, {},
                  tb::TestId(1));
    std::filesystem::rename(dir_ / "new.exe", dir_ / "book.exe");
    const Reply after = Send("/book.exe/style.css");
    EXPECT_EQ(after.body, "p{}");
    EXPECT_NE(after.Header("ETag"), before.Header("ETag"));
    EXPECT_EQ(Send("/book.exe/pic.png").status, 404);
    EXPECT_NE(Send("/").body.find("book.exe, 1 page<"), std::string::npos);
    // A file that is no eBook, or none at all: the last good one stays in service.
    test::WriteFile(dir_ / "broken.exe", "not an eBook");
    std::filesystem::rename(dir_ / "broken.exe", dir_ / "book.exe");
    EXPECT_EQ(Send("/book.exe/style.css").body, "p{}");
    std::filesystem::remove(dir_ / "book.exe");
    EXPECT_EQ(Send("/book.exe/style.css").body, "p{}");
}

// A request holds no file larger than the largest served whole: a larger coded file is
// refused with an error page before it is expanded, a larger one stored unchanged is sent
// from the eBook file in pieces; a search shows the line of a larger page all the same,
// since the searcher makes it from what it expands for its test (its own bounds).
TEST_F(BookServerTest, FilesLargerThanTheServerHoldsAreSentInPiecesOrRefused) {
    largest_ = 1000;
    Start();
    const Reply page = Send("/book.exe/index.htm"); // a coded page of 2 KB and more
    EXPECT_EQ(page.status, 500);
    EXPECT_NE(page.body.find("more than the program shows (1000 bytes)"), std::string::npos)
        << page.body;
    for (const tb::Page& p : servebook::Pages()) {
        if (p.name != "pic.png" && p.name != "100%.txt") continue;
        const Reply r = Send("/book.exe/" + EscapePath(p.name)); // 3000 and 20 bytes unchanged
        EXPECT_EQ(r.status, 200) << p.name;
        EXPECT_EQ(r.body, p.text) << p.name;
    }
    const Reply hits = Send("/book.exe/-/search?q=cat+in");
    EXPECT_EQ(hits.status, 200);
    EXPECT_NE(hits.body.find("<a href=\"/book.exe/sub/index.htm\">Sub home</a>"), std::string::npos)
        << hits.body;
    EXPECT_NE(hits.body.find("a cat in the sub folder"), std::string::npos) << hits.body;
}

TEST_F(BookServerTest, ManyThreadsAtOnce) {
    const std::vector<tb::Page> pages = servebook::Pages();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 30; ++round) {
                const tb::Page& page = pages[size_t(round + t) % pages.size()];
                const FakeRequest request("GET", "/book.exe/" + EscapePath(page.name),
                                          {{"Accept-Encoding", round % 2 ? "gzip" : ""}});
                const auto r = server_->Handle(request);
                if (r->status != 200) ++wrong;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
