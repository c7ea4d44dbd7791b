#pragma once
// WindowServer: the content server that answers one window's pages, with its read-ahead
// cache. It serves files from disk until the window's eBook is served (ServeBook), and
// follows the book's main page, against which root-relative links resolve.
//
// Plain C++: no widgets. The server answers requests from any thread.

#include "content/ContentServer.h"
#include "core/ReadAheadCache.h"

#include <string>

namespace fw::shell {

class PresentedBook;

class WindowServer {
public:
    // `book` must outlive the server.
    explicit WindowServer(PresentedBook& book);
    ~WindowServer();
    WindowServer(const WindowServer&) = delete;
    WindowServer& operator=(const WindowServer&) = delete;

    content::ContentServer& Server() { return server_; }
    const content::ContentServer& Server() const { return server_; }
    // The server serves the presented eBook, as its options say (external locations,
    // read-ahead cache slots).
    void ServeBook();
    // "Cache Statistics:", hits and misses, slots and slot size, on three lines (CR LF).
    std::string CacheStatistics() const;

private:
    PresentedBook& book_;
    ReadAheadCache cache_; // before the server, which reads through it
    content::ContentServer server_;
};

} // namespace fw::shell
