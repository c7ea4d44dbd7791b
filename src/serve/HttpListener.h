#pragma once
// The HTTP listener: the one place that knows the HTTP library (libmicrohttpd). It parses
// requests, bounds them, times out slow clients, limits connections and hands each request
// to a RequestHandler on one of its threads. Everything above it is plain C++.

#include "serve/HttpExchange.h"

#include <cstdint>
#include <memory>
#include <string>

namespace fw::serve {

struct ListenOptions {
    std::string address = "127.0.0.1"; // an IPv4 or IPv6 address
    std::uint16_t port = 8080;         // 0: a free port the system chooses
    unsigned threads = 1;              // worker threads, each with its own connections
    unsigned connectionLimit = 1000;   // open connections at most; more are refused
    unsigned idleTimeoutSeconds = 30;  // a connection idle this long is closed
    // Memory of one connection, which bounds the request line and headers together.
    std::size_t connectionMemory = 32 * 1024;
};

class HttpListener {
public:
    virtual ~HttpListener() = default;
    // The port listened on (the one chosen when the options asked for 0).
    virtual std::uint16_t Port() const = 0;
    // Stops listening, closes every connection and joins the threads (also done by the
    // destructor). The handler is not called afterwards.
    virtual void Stop() = 0;
};

// Listens and serves until stopped. Throws ListenError (serve/Error.h) when the address
// cannot be used (a bad address, a port in use).
std::unique_ptr<HttpListener> StartHttpListener(const ListenOptions& options,
                                                RequestHandler& handler);

} // namespace fw::serve
