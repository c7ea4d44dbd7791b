#pragma once
// The server's answers: every request of `folioweaver serve` comes here (from the HTTP
// listener's threads, any number at once) and leaves as a response.
//
//   /                          the library page: every eBook with its title and page count
//   /BOOK                      redirected to /BOOK/
//   /BOOK/                     the eBook's home page
//   /BOOK/NAME                 the stored file NAME below the source folder, the bytes
//                              `folioweaver cat` gives; a folder stands for the file of the
//                              home page's name in it (redirected there)
//   /BOOK/-/search?q=TEXT[&scope=all|titles|keywords][&format=json]
//                              the pages holding TEXT, as `folioweaver search` finds them
//   /NAME (no such eBook)      a root-relative link of a page: redirected to the eBook of
//                              the page that links it (Referer), or of the one eBook served
//
// Stored files go through the eBook's content server (the viewer's road from a path to
// stored bytes) and are kept in the response cache with their entity tag and, once asked
// for, their gzipped body. HTTP as caches expect: ETag (the eBook identifier, a CRC-32 of
// the bytes and their length), If-None-Match and If-Modified-Since answered 304,
// Last-Modified (the eBook file's time), Cache-Control that lets shared caches keep stored
// files for `maxAge` seconds, single byte ranges (206, 416), HEAD, gzip for clients that
// accept it. Program links (">") and form actions are the desktop viewer's: they get a
// short notice instead, and nothing is run. Every response carries nosniff and a content
// security policy that lets pages load nothing but this server's files.

#include "serve/HttpExchange.h"
#include "serve/MimeTypes.h"
#include "serve/ResponseCache.h"
#include "serve/ServedBooks.h"

#include <memory>
#include <semaphore>
#include <string>
#include <vector>

namespace fw::serve {

struct ServeOptions {
    std::size_t cacheBytes = 256u << 20; // the response cache's budget
    unsigned maxAgeSeconds = 300;        // how long shared caches may keep a stored file
};

// The content security policy of every response.
extern const char* const kContentSecurityPolicy;

class BookServer final : public RequestHandler {
public:
    // Throws std::invalid_argument when two eBooks have the same file name.
    BookServer(std::vector<std::unique_ptr<ServedBook>> books, ServeOptions options,
               MimeTypes types);

    std::shared_ptr<const HttpResponse> Handle(const HttpRequest& request) override;

    const ResponseCache& Cache() const { return cache_; }

private:
    struct Exchange; // one request in work

    std::shared_ptr<const HttpResponse> Route(Exchange& x);
    std::shared_ptr<const HttpResponse> Library(Exchange& x);
    std::shared_ptr<const HttpResponse> RootRelative(Exchange& x);
    std::shared_ptr<const HttpResponse> StoredFile(Exchange& x, const LoadedBook& book,
                                                   const std::string& path);
    std::shared_ptr<const HttpResponse> LargePlainFile(Exchange& x, const LoadedBook& book,
                                                       const CatalogEntry& entry);
    std::shared_ptr<const HttpResponse> Answer(Exchange& x, const LoadedBook& book,
                                               const std::string& path, const CachedFile& file);
    std::shared_ptr<const HttpResponse> Search(Exchange& x, const LoadedBook& book);
    std::shared_ptr<const CachedFile> MakeCachedFile(const LoadedBook& book,
                                                     const std::string& fileName,
                                                     compress::SharedBytes body) const;

    ServedBook* FindBook(const std::string& name) const;
    std::shared_ptr<const LoadedBook> Current(ServedBook& book);

    std::vector<std::unique_ptr<ServedBook>> books_;
    ServeOptions options_;
    MimeTypes types_;
    ResponseCache cache_;
    std::counting_semaphore<64> searches_; // searches at once
};

} // namespace fw::serve
