#pragma once
// What the server's own code and the HTTP library hand each other: a request (method,
// target as sent, headers) and a response (status, headers, body). The server's code
// never sees the library; the library's side (HttpListener) never decides anything.

#include "compress/SharedBytes.h"
#include "core/ReadOnlyFile.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fw::serve {

class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    virtual std::string_view Method() const = 0;
    // The request target exactly as the client sent it: path and query, escapes undecoded.
    virtual std::string_view Target() const = 0;
    // The value of a request header (name in any case), or nullptr.
    virtual const char* Header(const char* name) const = 0;
};

struct HttpHeader {
    std::string name;
    std::string value;
};

// A body read from a file a piece at a time (a large stored file kept unchanged in the
// eBook), so that it never has to be held in memory.
struct FileBody {
    std::shared_ptr<const ReadOnlyFile> file;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// The HTTP library's own prepared form of a response, kept with a response that is sent
// again and again unchanged (a cached file), so that it is built once.
class PreparedResponse {
public:
    virtual ~PreparedResponse() = default;
};

struct HttpResponse {
    int status = 200;
    std::vector<HttpHeader> headers;
    compress::SharedBytes body; // the body, unless `file` is set
    bool fromFile = false;
    FileBody file;
    // A response that stays unchanged as long as it lives (shared between requests): the
    // library may keep its prepared form in `prepared` (under `preparedLock`).
    bool reusable = false;
    mutable std::mutex preparedLock;
    mutable std::shared_ptr<PreparedResponse> prepared;

    void Add(std::string name, std::string value) {
        headers.push_back({std::move(name), std::move(value)});
    }
    std::uint64_t BodyLength() const { return fromFile ? file.length : body.size(); }
};

// Answers requests; called on the HTTP library's threads, any number at once.
class RequestHandler {
public:
    virtual ~RequestHandler() = default;
    virtual std::shared_ptr<const HttpResponse> Handle(const HttpRequest& request) = 0;
};

} // namespace fw::serve
