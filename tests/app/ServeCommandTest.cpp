// `folioweaver serve` as a process: real HTTP over the loopback, its exit on stop signals,
// and several servers behind nginx as a shared cache.
#include "AppTestUtil.h"
#include "ServeProcess.h"

#include "serve/HttpTestClient.h"
#include "serve/RequestTarget.h"
#include "serve/SearchResults.h"
#include "serve/ServeTestBook.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>

namespace {

using namespace fw::test;
namespace tb = fw::search::testbook;

class ServeCommand : public ::testing::Test {
protected:
    void SetUp() override { tb::WriteBook(dir_ / "book.exe", servebook::Pages()); }

    RunResult Run(const std::vector<std::string>& args) {
        return RunProgram(args, dir_ / "registry.db", dir_.path());
    }

    TempDir dir_;
};

TEST_F(ServeCommand, EveryStoredFileOverHttpIsWhatCatGives) {
    ServeProcess server({dir_ / "book.exe"}, dir_ / "serve.err");
    ASSERT_NE(server.Port(), 0) << server.FirstLine();
    for (const tb::Page& page : servebook::Pages()) {
        const RunResult cat = Run({"cat", dir_ / "book.exe", page.name});
        ASSERT_EQ(cat.status, 0) << page.name << cat.err;
        const std::string target = "/book.exe/" + fw::serve::EscapePath(page.name);
        const HttpReply get = Request(server.Port(), target);
        EXPECT_EQ(get.status, 200) << page.name;
        EXPECT_EQ(get.body, cat.out) << page.name;
        EXPECT_EQ(get.Header("x-content-type-options"), "nosniff");
        EXPECT_NE(get.Header("content-security-policy").find("default-src 'self'"),
                  std::string::npos);
        // HEAD: the same headers, no body.
        const HttpReply head = Request(server.Port(), target, "", "HEAD");
        EXPECT_EQ(head.status, 200) << page.name;
        EXPECT_EQ(head.body, "") << page.name;
        EXPECT_EQ(head.Header("content-length"), std::to_string(cat.out.size())) << page.name;
        EXPECT_EQ(head.Header("etag"), get.Header("etag")) << page.name;
        // Revalidation and a range over the wire.
        EXPECT_EQ(
            Request(server.Port(), target, "If-None-Match: " + get.Header("etag") + "\r\n").status,
            304);
        const HttpReply part = Request(server.Port(), target, "Range: bytes=1-4\r\n");
        EXPECT_EQ(part.status, 206);
        EXPECT_EQ(part.body, cat.out.substr(1, 4));
    }
    // Connections are kept open between requests.
    const std::string two =
        Exchange(server.Port(), "GET /book.exe/100%25.txt HTTP/1.1\r\nHost: x\r\n\r\n"
                                "GET /book.exe/100%25.txt HTTP/1.1\r\nHost: x\r\n"
                                "Connection: close\r\n\r\n");
    size_t replies = 0;
    for (size_t at = two.find("one hundred percent"); at != std::string::npos;
         at = two.find("one hundred percent", at + 1))
        ++replies;
    EXPECT_EQ(replies, 2u) << two;
}

TEST_F(ServeCommand, SearchAsJsonIsWhatTheCommandLinePrints) {
    ServeProcess server({dir_ / "book.exe"}, dir_ / "serve.err");
    ASSERT_NE(server.Port(), 0) << server.FirstLine();
    for (const std::string scope : {"all", "titles"}) {
        for (const std::string text : {"cat", "page", "horse"}) {
            const RunResult cli = Run({"search", dir_ / "book.exe", text, "--scope", scope});
            std::vector<fw::serve::ServedHit> hits;
            std::istringstream lines(cli.out);
            for (std::string line; std::getline(lines, line);) {
                const size_t tab = line.find('\t');
                hits.push_back({line.substr(0, tab), line.substr(tab + 1)});
            }
            const HttpReply json = Request(server.Port(), "/book.exe/-/search?q=" + text +
                                                              "&scope=" + scope + "&format=json");
            EXPECT_EQ(json.status, 200);
            EXPECT_EQ(json.body, fw::serve::SearchResultsJson(hits)) << scope << " " << text;
        }
    }
}

TEST_F(ServeCommand, MalformedRequestsOverTheWire) {
    WriteFile(dir_ / "secret.txt", "the secret beside the eBook");
    ServeProcess server({dir_ / "book.exe"}, dir_ / "serve.err");
    ASSERT_NE(server.Port(), 0) << server.FirstLine();
    const std::string bigHeader = "X-Big: " + std::string(64 * 1024, 'a') + "\r\n";
    const std::vector<std::string> requests = {
        "GET /book.exe/../secret.txt HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /book.exe/%2e%2e/secret.txt HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /book.exe/%2e%2e%2fsecret.txt HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /book.exe/secret.txt HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /book.exe/a%00b HTTP/1.1\r\nHost: x\r\n\r\n",
        std::string("GET /book.exe/a\0b HTTP/1.1\r\nHost: x\r\n\r\n", 39),
        "GET /book.exe/..\\secret.txt HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET ../secret.txt HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET http://x/book.exe/../secret.txt HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /" + std::string(100 * 1024, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /book.exe/index.htm HTTP/1.1\r\nHost: x\r\n" + bigHeader + "\r\n",
        "GET /book.exe/index.htm HTTP/1.1\r\nBad Header Line\r\n\r\n",
        "GARBAGE\r\n\r\n",
        "GET /book.exe/index.htm HTTP/9.9\r\nHost: x\r\n\r\n",
        "\r\n\r\nGET /book.exe/../secret.txt HTTP/1.1\r\nHost: x\r\n\r\n",
    };
    for (std::string request : requests) {
        // One request a connection.
        if (const size_t host = request.find("Host: x\r\n"); host != std::string::npos)
            request.insert(host, "Connection: close\r\n");
        const std::string raw = Exchange(server.Port(), request);
        const HttpReply reply = ParseReply(raw);
        const std::string shown = request.substr(0, 60);
        // Answered with a client error (or 505 for an unknown HTTP version), or the
        // connection closed without an answer.
        EXPECT_TRUE(reply.status == 0 || (reply.status >= 400 && reply.status < 500) ||
                    reply.status == 505)
            << shown << ": " << reply.status;
        EXPECT_EQ(raw.find("secret beside"), std::string::npos) << shown;
    }
    // A client that sends nothing holds no worker: others are served meanwhile.
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(idle, "GET /book.exe/index", 19, MSG_NOSIGNAL);
    EXPECT_EQ(Request(server.Port(), "/book.exe/100%25.txt").body, "one hundred percent\n");
    ::close(idle);
}

TEST_F(ServeCommand, StopSignalsEndItWithStatusZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        ServeProcess server({dir_ / "book.exe", "--threads", "3"}, dir_ / "serve.err");
        ASSERT_NE(server.Port(), 0) << server.FirstLine();
        EXPECT_EQ(Request(server.Port(), "/").status, 200);
        EXPECT_EQ(server.Stop(signal), 0) << signal;
        EXPECT_NE(ReadText(dir_ / "serve.err").find("stopped by SIG"), std::string::npos);
    }
}

TEST_F(ServeCommand, ArgumentsAndFailuresToStart) {
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"serve"},
             {"serve", dir_ / "book.exe", "--port", "70000"},
             {"serve", dir_ / "book.exe", "--threads", "0"},
             {"serve", dir_ / "book.exe", "--colour", "red"},
             {"serve", dir_ / "book.exe", "--port"},
         }) {
        const RunResult r = Run(bad);
        EXPECT_EQ(r.status, 2) << bad.back() << r.err;
    }
    WriteFile(dir_ / "copy/book.exe", ReadText(dir_ / "book.exe"));
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"serve", dir_ / "missing.exe", "--port", "0"},
             {"serve", dir_ / "registry.db", "--port", "0"},                      // no eBook
             {"serve", dir_ / "book.exe", dir_ / "copy/book.exe", "--port", "0"}, // one name
             {"serve", dir_ / "book.exe", "--address", "not-an-address", "--port", "0"},
         }) {
        WriteFile(dir_ / "registry.db", "x");
        const RunResult r = Run(bad);
        EXPECT_EQ(r.status, 1) << bad[1] << r.err;
        EXPECT_NE(r.err, "");
    }
    // A port in use.
    ServeProcess first({dir_ / "book.exe"}, dir_ / "serve.err");
    ASSERT_NE(first.Port(), 0);
    const RunResult second =
        Run({"serve", dir_ / "book.exe", "--port", std::to_string(first.Port())});
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("cannot listen"), std::string::npos) << second.err;
}

// Several servers behind nginx, which keeps what they answer: the second request for a
// page is answered from nginx's cache.
TEST_F(ServeCommand, BehindNginxTheSecondRequestIsACacheHit) {
    const std::string nginx = "/usr/sbin/nginx";
    ASSERT_TRUE(std::filesystem::exists(nginx)) << "nginx is installed by scripts/install-deps";
    ServeProcess a({dir_ / "book.exe"}, dir_ / "a.err");
    ServeProcess b({dir_ / "book.exe"}, dir_ / "b.err");
    ASSERT_NE(a.Port(), 0) << a.FirstLine();
    ASSERT_NE(b.Port(), 0) << b.FirstLine();
    // Both servers name the same file by the same tag, whichever answers.
    EXPECT_EQ(Request(a.Port(), "/book.exe/style.css").Header("etag"),
              Request(b.Port(), "/book.exe/style.css").Header("etag"));

    const std::string example =
        ReadText(std::string(FW_SOURCE_DIR) + "/examples/nginx/serve-cache.conf");
    ASSERT_NE(example.find("proxy_cache "), std::string::npos);
    const std::string prefix = dir_ / "nginx";
    std::filesystem::create_directories(prefix + "/logs");
    pid_t pid = -1;
    int out = -1;
    uint16_t port = 0;
    for (int attempt = 0; attempt < 3 && pid < 0; ++attempt) {
        port = FreePort();
        // The example's upstreams and port replaced; as root the workers run as root, so
        // that they can write the cache folder of this test.
        std::string conf = std::string(::geteuid() == 0 ? "user root;\n" : "") +
                           "daemon off;\nworker_processes 1;\npid " + prefix +
                           "/nginx.pid;\n"
                           "error_log " +
                           prefix + "/logs/error.log;\n" + example;
        auto replace = [&](const std::string& from, const std::string& to) {
            const size_t at = conf.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            conf.replace(at, from.size(), to);
        };
        replace("server 127.0.0.1:8081;", "server 127.0.0.1:" + std::to_string(a.Port()) + ";");
        replace("server 127.0.0.1:8082;", "server 127.0.0.1:" + std::to_string(b.Port()) + ";");
        replace("listen 127.0.0.1:8080;", "listen 127.0.0.1:" + std::to_string(port) + ";");
        replace("/var/cache/nginx/folioweaver", prefix + "/cache");
        WriteFile(prefix + "/nginx.conf", conf);
        const pid_t started = Spawn(
            {nginx, "-p", prefix, "-c", prefix + "/nginx.conf", "-e", prefix + "/logs/error.log"},
            &out, prefix + "/stderr");
        if (WaitForPort(port, 10)) {
            pid = started;
        } else {
            ::kill(started, SIGKILL);
            ::waitpid(started, nullptr, 0);
            ::close(out);
        }
    }
    ASSERT_GT(pid, 0) << ReadText(prefix + "/logs/error.log");

    const std::string css = servebook::Pages()[1].text;
    const HttpReply first = Request(port, "/book.exe/style.css");
    const HttpReply second = Request(port, "/book.exe/style.css");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, css);
    EXPECT_EQ(first.Header("x-cache-status"), "MISS");
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body, css);
    EXPECT_EQ(second.Header("x-cache-status"), "HIT");
    EXPECT_EQ(second.Header("etag"), first.Header("etag"));
    EXPECT_EQ(second.Header("x-content-type-options"), "nosniff");
    // A client's own revalidation is answered by the cache too.
    const HttpReply revalidated =
        Request(port, "/book.exe/style.css", "If-None-Match: " + first.Header("etag") + "\r\n");
    EXPECT_EQ(revalidated.status, 304);
    // The server's own pages are not kept.
    Request(port, "/");
    EXPECT_NE(Request(port, "/").Header("x-cache-status"), "HIT");

    ::kill(pid, SIGQUIT);
    EXPECT_NE(WaitFor(pid, 20), -1);
    ::close(out);
}

} // namespace
