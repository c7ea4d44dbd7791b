/*
 * Answers HTTP requests for a set of eBooks, each reached under its own name as the first path
 * segment. Handle parses the target and refuses methods other than GET and HEAD. Route then sends
 * the request to the library page, a root-relative redirect, the search page or StoredFile.
 * StoredFile looks in a cache keyed by book generation and path, streams a large uncompressed
 * entry straight from the eBook file, or asks the book's content server and caches a CachedFile.
 * Answer picks the gzip or plain response and handles conditional and range requests. Searches
 * share a counting semaphore.
 */
#include "serve/BookServer.h"

#include "compress/ItemCoder.h"
#include "content/ContentUrl.h"
#include "core/PathOps.h"
#include "feedback/FormAction.h"
#include "search/EBookPages.h"
#include "search/Searcher.h"
#include "serve/Gzip.h"
#include "serve/HttpRules.h"
#include "serve/RequestTarget.h"
#include "serve/SearchResults.h"
#include "serve/ServerPages.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace fw::serve {

// Sent with every response that AddCommonHeaders prepares, and copied into ranged, gzip and 304
// answers with the cached headers.
const char* const kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
    "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
    "media-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'; "
    "frame-src 'self'; worker-src 'self' blob:; object-src 'none'; base-uri 'self'; "
    "form-action 'self'; frame-ancestors 'self'";

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
// The most hits whose line of text the results page shows (each needs its page expanded).
constexpr size_t kLinesShown = 200;

using ResponsePtr = std::shared_ptr<HttpResponse>;

// Every response in this file starts from these, either directly or through the headers of a
// cached whole response.
void AddCommonHeaders(HttpResponse& r) {
    r.Add("X-Content-Type-Options", "nosniff");
    r.Add("Content-Security-Policy", kContentSecurityPolicy);
    r.Add("Referrer-Policy", "same-origin");
}

compress::SharedBytes Bytes(const std::string& text) {
    return compress::SharedBytes(std::vector<uint8_t>(text.begin(), text.end()));
}

// A page of the server's own (never kept by caches).
ResponsePtr Page(int status, std::string type, const std::string& body) {
    auto r = std::make_shared<HttpResponse>();
    r->status = status;
    AddCommonHeaders(*r);
    r->Add("Content-Type", std::move(type));
    r->Add("Cache-Control", "no-cache");
    r->body = Bytes(body);
    return r;
}

ResponsePtr Message(int status, std::string_view title, std::string_view text) {
    return Page(status, kHtml, MessagePageHtml(title, text));
}

// The body is a short message page, shown by clients that do not follow Location; callers pass a
// location already escaped.
ResponsePtr Redirect(int status, const std::string& location) {
    auto r = Message(status, "Moved", "This page is at another address.");
    r->Add("Location", location);
    return r;
}

// Lower-case hex with no leading zeros and at least one digit; digits come out lowest first, so
// each is put in front: 0 gives "0", 300 gives "12c".
std::string Hex(uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value);
    return out;
}

// Keeps the "?" and everything after it as sent, so redirects carry the query unchanged:
// "/b/x?q=1" gives "?q=1"; a target with no "?" gives "".
std::string RawQuery(std::string_view target) {
    const size_t q = target.find('?');
    return q == std::string_view::npos ? std::string() : std::string(target.substr(q));
}

// The trailing "/" makes relative links on the home page resolve below the eBook's name.
std::string BookUrl(const std::string& book) {
    return "/" + EscapeSegment(book) + "/";
}

} // namespace

// Holds a reference to the request, so it lives only for the call of Handle.
struct BookServer::Exchange {
    const HttpRequest& request;
    bool head = false;
    RequestTarget target;

    // An absent header reads as empty; Has tells absent from present but empty.
    std::string_view Header(const char* name) const {
        const char* value = request.Header(name);
        return value ? std::string_view(value) : std::string_view();
    }
    bool Has(const char* name) const { return request.Header(name) != nullptr; }
};

// The search semaphore starts at the core count clamped to 1 to 64, since hardware_concurrency may
// report 0 and the semaphore's maximum is 64.
BookServer::BookServer(std::vector<std::unique_ptr<ServedBook>> books, ServeOptions options,
                       MimeTypes types)
    : books_(std::move(books)), options_(options), types_(std::move(types)),
      cache_(options.cacheBytes, std::max<size_t>(options.cacheBytes / 8, 1)),
      searches_(std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1, 64)) {
    // Names are the first path segment and FindBook takes the first match, so a second book of the
    // same name could never be reached; the constructor throws naming both files.
    for (size_t i = 0; i < books_.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (books_[i]->Name() == books_[j]->Name())
                throw std::invalid_argument("two eBooks are named " + books_[i]->Name() + ": " +
                                            books_[j]->Path() + " and " + books_[i]->Path());
}

// Exact, case-sensitive comparison in configured order; null when no eBook has the name.
ServedBook* BookServer::FindBook(const std::string& name) const {
    for (const auto& book : books_)
        if (book->Name() == name) return book.get();
    return nullptr;
}

// The callback drops the cache entries of an older LoadedBook's generation when
// ServedBook::Current hands one over; the returned pointer keeps this generation alive while the
// request uses it.
std::shared_ptr<const LoadedBook> BookServer::Current(ServedBook& book) {
    return book.Current([this](const LoadedBook& old) { cache_.Drop(old.generation); });
}

std::shared_ptr<const HttpResponse> BookServer::Handle(const HttpRequest& request) {
    Exchange x{request, false, {}};
    const std::string_view method = request.Method();
    x.head = method == "HEAD";
    TargetParse parse = ParseRequestTarget(request.Target());
    // The reason from the parser goes into the page, and "Connection: close" ends the connection.
    if (!parse.target) {
        // A client that sends such addresses gets no further requests on this connection.
        auto r = Message(400, "Bad request", "The address holds " + parse.error + ".");
        r->Add("Connection", "close");
        return r;
    }
    x.target = std::move(*parse.target);
    if (method != "GET" && !x.head) {
        // A POST to a form-action name below an eBook gets a page that explains the form instead
        // of a bare 405; the last segment is tested with a "?" added, as StoredFile does for a GET
        // with a query.
        if (method == "POST" && x.target.segments.size() > 1) {
            const std::string last = x.target.segments.back() + "?";
            if (feedback::IsFormActionUrl(last))
                return Message(404, "A form of the desktop viewer",
                               "This form hands its answers to the eBook's program (to print, "
                               "save or mail them). The server does not run it: open the eBook "
                               "on a desktop to use the form.");
        }
        auto r = Message(405, "Method not allowed", "This server only reads eBooks.");
        r->Add("Allow", "GET, HEAD");
        return r;
    }
    return Route(x);
}

// Checks go in order: no segments gives the library; an unknown first segment is taken as a
// root-relative link; "/book" without the slash is moved to "/book/" with its query; a second
// segment "-" is the server's own, where only "/book/-/search" exists; anything else is a stored
// file, with the book's root folder meaning its home page.
std::shared_ptr<const HttpResponse> BookServer::Route(Exchange& x) {
    const RequestTarget& t = x.target;
    if (t.segments.empty()) return Library(x);
    ServedBook* served = FindBook(t.segments[0]);
    if (!served) return RootRelative(x);
    const std::shared_ptr<const LoadedBook> book = Current(*served);
    if (t.segments.size() == 1 && !t.folder)
        return Redirect(301, BookUrl(book->name) + RawQuery(x.request.Target()));
    if (t.segments.size() > 1 && t.segments[1] == "-") {
        if (t.segments.size() == 3 && t.segments[2] == "search" && !t.folder)
            return Search(x, *book);
        return Message(404, "Not found", "This server has no such page.");
    }
    std::string path = t.PathFrom(1);
    if (path.empty()) path = book->homePage;
    return StoredFile(x, *book, path);
}

// One entry per served eBook, in configured order, read from each book's current generation.
std::shared_ptr<const HttpResponse> BookServer::Library(Exchange&) {
    std::vector<LibraryEntry> entries;
    for (const auto& served : books_) {
        const std::shared_ptr<const LoadedBook> book = Current(*served);
        entries.push_back({book->name, book->title, book->pages});
    }
    return Page(200, kHtml, LibraryPageHtml(entries));
}

std::shared_ptr<const HttpResponse> BookServer::RootRelative(Exchange& x) {
    // A link from the root ("/_static/x.css") means the root of the linking page's eBook,
    // as the viewer reads it.
    const ServedBook* book = books_.size() == 1 ? books_.front().get() : nullptr;
    if (const std::string_view referer = x.Header("Referer"); !referer.empty()) {
        const size_t scheme = referer.find("://");
        const size_t path = scheme == std::string_view::npos ? std::string_view::npos
                                                             : referer.find('/', scheme + 3);
        if (path != std::string_view::npos) {
            TargetParse from = ParseRequestTarget(referer.substr(path));
            if (from.target && from.target->segments.size() > 1)
                if (ServedBook* linking = FindBook(from.target->segments[0])) book = linking;
        }
    }
    if (!book) return Message(404, "Not found", "This server has no such eBook.");
    return Redirect(302, BookUrl(book->Name()) + EscapePath(x.target.PathFrom(0)) +
                             RawQuery(x.request.Target()));
}

// The entity tag joins the eBook's id, the CRC-32 of the body and its size in hex, so it changes
// with the contents and with the eBook: id "ab", CRC 0x1f and 300 bytes give the tag of
// "ab-1f-12c". The body may be gzipped only when both its MIME type and its file name allow it.
std::shared_ptr<const CachedFile> BookServer::MakeCachedFile(const LoadedBook& book,
                                                             const std::string& fileName,
                                                             compress::SharedBytes body) const {
    auto file = std::make_shared<CachedFile>();
    // crc32(0, Z_NULL, 0) yields zlib's starting value, which the second call continues from over
    // the whole body.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), body.data(), static_cast<uInt>(body.size()));
    file->etag = QuoteEntityTag(book.idHex + "-" + Hex(crc) + "-" + Hex(body.size()));
    file->mimeType = types_.TypeOf(fileName);
    file->compressible = WorthCompressing(file->mimeType) && ShouldCompress(fileName);
    file->body = std::move(body);
    auto whole = std::make_shared<HttpResponse>();
    AddCommonHeaders(*whole);
    whole->Add("Content-Type", file->mimeType);
    whole->Add("ETag", file->etag);
    whole->Add("Last-Modified", HttpDate(book.modified));
    whole->Add("Cache-Control", "public, max-age=" + std::to_string(options_.maxAgeSeconds));
    whole->Add("Accept-Ranges", "bytes");
    if (file->compressible) whole->Add("Vary", "Accept-Encoding");
    whole->body = file->body;
    whole->reusable = true;
    file->whole = std::move(whole);
    return file;
}

std::shared_ptr<const HttpResponse> BookServer::StoredFile(Exchange& x, const LoadedBook& book,
                                                           const std::string& path) {
    // A hit skips the content server; entries are filed under the request path of this generation,
    // so a reloaded eBook never answers from old entries.
    if (std::shared_ptr<const CachedFile> cached = cache_.Find(book.generation, path))
        return Answer(x, book, path, *cached);
    // Catalog names lie below the source folder, so the request path is joined to it before the
    // lookup.
    const std::string full = book.sourceRoot + "/" + path;
    // A large file kept unchanged in the eBook is sent from the file a piece at a time (a
    // coded one larger than the book's largest file is refused by the content server).
    if (const std::optional<size_t> index = book.catalog().IndexOf(full)) {
        const CatalogEntry& entry = book.catalog()[*index];
        // An entry larger than both the cache's largest item and the eBook's largest file is sent
        // from the eBook file. Only uncompressed entries qualify, since only their stored bytes
        // are the file's bytes.
        const uint64_t whole = std::min<uint64_t>(cache_.Largest(), book.largestFile);
        if (entry.Def.Uncompressed && uint64_t(entry.Def.StoredSize) > whole)
            return LargePlainFile(x, book, entry);
    }
    const content::ServeResult result =
        book.server->Serve(content::MakeContentUrl(content::EscapeUrlPath(full)));
    // An unknown name that looks like a program link or, with a query, a form action gets a page
    // that explains it; other names get a plain 404.
    if (result.status == content::ServeStatus::InvalidUrl) {
        const std::string& last = x.target.segments.back();
        if (ProgramLinkMarker(last) > 0 || last.starts_with('>'))
            return Message(404, "A program link of the desktop viewer",
                           "This link starts a program that comes with the eBook. The server "
                           "runs no programs: open the eBook on a desktop to use it.");
        if (!RawQuery(x.request.Target()).empty() && feedback::IsFormActionUrl(last + "?"))
            return Message(404, "A form of the desktop viewer",
                           "This form hands its answers to the eBook's program (to print, save "
                           "or mail them). The server does not run it: open the eBook on a "
                           "desktop to use the form.");
        return Message(404, "Not found", "This eBook holds no such file.");
    }
    if (result.status == content::ServeStatus::Failed) {
        // The content server's own error page becomes the 500 body.
        return Page(500, kHtml, std::string(result.errorPage.begin(), result.errorPage.end()));
    }
    // The content server names another file: it is mapped back into this eBook's addresses.
    // NameBelowRoot returns the name unchanged when it is not below the source folder, which has
    // no address here, so that gives a 404.
    if (!result.redirectUrl.empty()) {
        const std::string served = content::RequestPath(result.redirectUrl);
        const std::string below = search::NameBelowRoot(served, book.sourceRoot);
        if (below == served) return Message(404, "Not found", "This eBook holds no such file.");
        return Redirect(302, BookUrl(book.name) + EscapePath(below) + RawQuery(x.request.Target()));
    }
    // Filed under the request path, while the MIME type comes from the name the content server
    // reports.
    std::shared_ptr<const CachedFile> file = MakeCachedFile(book, result.fileName, result.data);
    cache_.Put(book.generation, path, file);
    return Answer(x, book, path, *file);
}

// With a Range header gzip is off, so zipped stays empty and ranges are always cut from the plain
// body.
std::shared_ptr<const HttpResponse> BookServer::Answer(Exchange& x, const LoadedBook& book,
                                                       const std::string& path,
                                                       const CachedFile& file) {
    // A range is always of the plain body (players and download tools ask for ranges).
    const bool gzip =
        file.compressible && !x.Has("Range") && AcceptsGzip(x.Header("Accept-Encoding"));
    std::shared_ptr<const HttpResponse> zipped;
    size_t madeBytes = 0;
    if (gzip) {
        // The lock and gzipTried make one request per CachedFile try compression; when GzipBody
        // gives nothing, later requests get the plain body without trying again.
        std::lock_guard guard(file.gzipLock);
        if (!file.gzipTried) {
            file.gzipTried = true;
            if (std::optional<compress::SharedBytes> body = GzipBody(file.body)) {
                auto r = std::make_shared<HttpResponse>();
                r->headers = file.whole->headers;
                // The gzip tag is the plain tag with "-gz" before its closing quote,
                // "\"ab-1f-12c\"" becoming "\"ab-1f-12c-gz\"", so caches keep the two encodings
                // apart.
                for (HttpHeader& h : r->headers)
                    if (h.name == "ETag")
                        h.value = file.etag.substr(0, file.etag.size() - 1) + "-gz\"";
                r->Add("Content-Encoding", "gzip");
                r->body = std::move(*body);
                r->reusable = true;
                madeBytes = r->body.size();
                file.gzip = std::move(r);
            }
        }
        zipped = file.gzip;
    }
    // The gzipped body made just now counts against the cache's budget.
    if (madeBytes) cache_.Grow(book.generation, path, &file, madeBytes);
    const HttpResponse& chosen = zipped ? *zipped : *file.whole;
    std::string etag;
    for (const HttpHeader& h : chosen.headers)
        if (h.name == "ETag") etag = h.value;

    // Revalidation: If-None-Match wins over If-Modified-Since.
    bool notModified = false;
    if (x.Has("If-None-Match")) {
        // Either tag counts, so a client holding the plain tag also gets 304 for the gzip answer
        // and the reverse.
        notModified = NoneMatchHits(x.Header("If-None-Match"), etag) ||
                      NoneMatchHits(x.Header("If-None-Match"), file.etag);
    } else if (x.Has("If-Modified-Since")) {
        const std::optional<std::time_t> since = ParseHttpDate(x.Header("If-Modified-Since"));
        // An unreadable date gives nullopt and so never a 304.
        notModified = since && book.modified <= *since;
    }
    if (notModified) {
        auto r = std::make_shared<HttpResponse>();
        r->status = 304;
        // A 304 has no body; it keeps the chosen answer's other headers, ETag and caching ones
        // included.
        for (const HttpHeader& h : chosen.headers)
            if (h.name != "Content-Type" && h.name != "Content-Encoding" &&
                h.name != "Accept-Ranges")
                r->headers.push_back(h);
        return r;
    }
    if (x.Has("Range")) {
        bool useRange = true;
        // An entity-tag If-Range must equal the plain tag exactly; any other value is read as a
        // date that must equal the eBook's time, and an unreadable one sends the whole body.
        if (x.Has("If-Range")) {
            const std::string_view ifRange = x.Header("If-Range");
            if (ifRange.starts_with('"') || ifRange.starts_with("W/"))
                useRange = ifRange == file.etag;
            else
                useRange = ParseHttpDate(ifRange) == std::optional<std::time_t>(book.modified);
        }
        if (useRange) {
            const ByteRange range = ParseRange(x.Header("Range"), file.body.size());
            // A range of kind Whole falls through to the full answer.
            if (range.kind != ByteRange::Kind::Whole) {
                auto r = std::make_shared<HttpResponse>();
                r->headers = file.whole->headers;
                r->Add("Content-Range", ContentRange(range, file.body.size()));
                // A 416 keeps the whole answer's headers and its Content-Range, with no body.
                if (range.kind == ByteRange::Kind::Unsatisfiable) {
                    r->status = 416;
                    return r;
                }
                r->status = 206;
                r->body = file.body.Slice(static_cast<size_t>(range.first),
                                          static_cast<size_t>(range.Length()));
                return r;
            }
        }
    }
    return zipped ? zipped : file.whole;
}

// Sends a large uncompressed entry from its place in the eBook file without holding it in memory
// or caching it, and never gzipped.
std::shared_ptr<const HttpResponse> BookServer::LargePlainFile(Exchange& x, const LoadedBook& book,
                                                               const CatalogEntry& entry) {
    const uint64_t size = uint64_t(entry.Def.StoredSize);
    // No checksum without reading the whole file: the tag names where the bytes lie in this
    // eBook file and the file's time, which a recompile changes.
    const std::string etag =
        QuoteEntityTag(book.idHex + "-" + Hex(uint64_t(entry.Def.FileOffset)) + "-" + Hex(size) +
                       "-" + Hex(uint64_t(book.identity.modifiedNs)));
    auto r = std::make_shared<HttpResponse>();
    AddCommonHeaders(*r);
    r->Add("Content-Type", types_.TypeOf(entry.Name));
    r->Add("ETag", etag);
    r->Add("Last-Modified", HttpDate(book.modified));
    r->Add("Cache-Control", "public, max-age=" + std::to_string(options_.maxAgeSeconds));
    r->Add("Accept-Ranges", "bytes");
    bool notModified = false;
    if (x.Has("If-None-Match")) {
        // Only this tag is compared, since no gzip answer exists for these files.
        notModified = NoneMatchHits(x.Header("If-None-Match"), etag);
    } else if (x.Has("If-Modified-Since")) {
        const std::optional<std::time_t> since = ParseHttpDate(x.Header("If-Modified-Since"));
        notModified = since && book.modified <= *since;
    }
    if (notModified) {
        r->status = 304;
        return r;
    }
    ByteRange range;
    // Here If-Range is honoured only as this exact tag; a date or any other value sends the whole
    // file.
    if (x.Has("Range") && (!x.Has("If-Range") || x.Header("If-Range") == etag))
        range = ParseRange(x.Header("Range"), size);
    r->fromFile = true;
    r->file.file = book.file;
    r->file.offset = uint64_t(entry.Def.FileOffset);
    r->file.length = size;
    // A 416 carries no file part, so fromFile is cleared.
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        r->status = 416;
        r->fromFile = false;
        r->Add("Content-Range", ContentRange(range, size));
    } else if (range.kind == ByteRange::Kind::Part) {
        r->status = 206;
        // The part starts range.first bytes into the entry and spans range.Length() bytes; any
        // other kind sends the whole stored file.
        r->file.offset += range.first;
        r->file.length = range.Length();
        r->Add("Content-Range", ContentRange(range, size));
    }
    return r;
}

std::shared_ptr<const HttpResponse> BookServer::Search(Exchange& x, const LoadedBook& book) {
    const RequestTarget& t = x.target;
    // Missing fields default to scope "all", format "html" and an empty phrase.
    const std::string scopeName = t.Field("scope").value_or("all");
    const std::optional<search::SearchScope> scope = search::ScopeFromName(scopeName);
    if (!scope) return Message(400, "Bad request", "The scope is one of all, titles or keywords.");
    const std::string format = t.Field("format").value_or("html");
    if (format != "html" && format != "json")
        return Message(400, "Bad request", "The format is html or json.");
    const std::string text = t.Field("q").value_or("");
    const bool json = format == "json";
    // An empty phrase runs no search: JSON gets an empty array, HTML gets the bare search form.
    if (text.empty()) {
        if (json) return Page(200, "application/json; charset=utf-8", "[]\n");
        return Page(200, kHtml, SearchPageHtml(book.name, book.title, text, scopeName, {}, false));
    }

    // Waits when every slot is in use; Release gives the slot back on every return and on
    // exceptions.
    searches_.acquire();
    struct Release {
        std::counting_semaphore<64>& s;
        ~Release() { s.release(); }
    } release{searches_};
    const search::EBookPages pages(book.file);
    search::SearchRequest request =
        search::SearchRequest::For(text, *scope, book.contents->Options);
    // The page of results shows the line around each hit; the searcher makes it while it
    // has the page expanded.
    request.HitLines = !json;
    const search::SearchResult result =
        search::RunSearch(pages, search::AllEntries(book.catalog()), request);
    // The reason for the failure is not sent; the client sees a general message only.
    if (result.Outcome == search::SearchOutcome::Failed)
        return Message(500, "The search failed", "A page of the eBook cannot be read.");
    std::vector<SearchPageHit> hits;
    hits.reserve(result.Hits.size());
    for (const search::SearchHit& hit : result.Hits) {
        SearchPageHit h;
        h.hit.name = search::NameBelowRoot(hit.Location.Url, book.sourceRoot);
        // True when the name was shortened to below the source folder, which decides how the hit
        // can be addressed.
        h.hit.belowRoot = h.hit.name != hit.Location.Url;
        h.hit.title = hit.Caption;
        hits.push_back(std::move(h));
    }
    if (json) {
        std::vector<ServedHit> served;
        for (const SearchPageHit& h : hits)
            served.push_back(h.hit);
        return Page(200, "application/json; charset=utf-8", SearchResultsJson(served));
    }
    // Only the first kLinesShown hits show their line; later ones appear with none.
    for (size_t i = 0; i < hits.size() && i < kLinesShown; ++i)
        hits[i].line = result.Hits[i].Line;
    return Page(200, kHtml, SearchPageHtml(book.name, book.title, text, scopeName, hits, true));
}

} // namespace fw::serve
