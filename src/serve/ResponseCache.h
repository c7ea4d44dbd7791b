#pragma once
// Stored files as the server answers with them, kept in memory: the expanded bytes, their
// entity tag and type, the prepared whole response and, once a client has asked for it,
// the gzipped body with its own response. Hot pages are then answered without looking
// them up in the catalog, expanding or compressing them again. Entries belong to one load
// of an eBook (its generation); least recently used entries go first, and the memory held
// (bodies, gzipped bodies, and each entry's own: its path, headers and bookkeeping, so
// that many empty files cannot pass the budget) stays within the budget. Safe to use from
// any thread.

#include "compress/SharedBytes.h"
#include "serve/HttpExchange.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace fw::serve {

struct CachedFile {
    std::string etag; // quoted
    std::string mimeType;
    compress::SharedBytes body;
    bool compressible = false;                 // worth gzipping for clients that take it
    std::shared_ptr<const HttpResponse> whole; // 200 with the whole body

    // The gzipped variant, made once on first need (nothing when it does not pay).
    mutable std::mutex gzipLock;
    mutable bool gzipTried = false;
    mutable std::shared_ptr<const HttpResponse> gzip;
};

class ResponseCache {
public:
    // At most `budget` bytes in all; bodies larger than `largest` are never kept.
    ResponseCache(std::size_t budget, std::size_t largest);

    std::shared_ptr<const CachedFile> Find(std::uint64_t generation, const std::string& path);
    // Keeps the file unless it is too large; an entry already there stays.
    void Put(std::uint64_t generation, const std::string& path,
             std::shared_ptr<const CachedFile> file);
    // `bytes` more held by `file` (its gzipped body): counted when the entry kept for the
    // path is that very file; nothing when it is gone or another file took its place.
    void Grow(std::uint64_t generation, const std::string& path, const CachedFile* file,
              std::size_t bytes);
    // What an entry for `file` at `path` holds besides the body (its path, headers and
    // bookkeeping), counted against the budget.
    static std::size_t EntryOverhead(const std::string& path, const CachedFile& file);
    // Lets every entry of a generation go (the eBook was loaded anew).
    void Drop(std::uint64_t generation);

    std::size_t Largest() const { return largest_; }
    std::size_t BytesHeld() const;
    std::size_t Entries() const;

private:
    struct Entry {
        std::uint64_t generation;
        std::string path;
        std::shared_ptr<const CachedFile> file;
        std::size_t bytes; // the body, the gzipped body once made, and the entry itself
    };
    using Order = std::list<Entry>; // most recently used first
    void EvictLocked();

    mutable std::mutex lock_;
    std::size_t budget_, largest_;
    std::size_t held_ = 0;
    Order order_;
    std::unordered_map<std::uint64_t, std::unordered_map<std::string, Order::iterator>> index_;
};

} // namespace fw::serve
