#include "shell/explorer/SearchWorker.h"

#include "content/PageCharset.h"
#include "search/EBookPages.h"
#include "search/Error.h"
#include "search/HitLine.h"

#include <exception>
#include <utility>

namespace fw::shell {

namespace {

// The line of the page's text around the first match of the phrase (UTF-8).
std::string LineOfHit(const search::EBookPages& pages, const fw::Catalog& catalog,
                      const search::SearchHit& hit, const std::string& phrase,
                      compress::ItemCoder& compressor) {
    const std::optional<std::size_t> index = catalog.IndexOf(hit.Location.Url);
    if (!index) return {};
    try {
        const std::optional<compress::SharedBytes> bytes =
            pages.ExpandAtMost(catalog[*index], compressor, SearchWorker::kLinePageLimit);
        if (!bytes) return {};
        std::string page(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        const std::string charset = content::DeclaredCharset(page);
        if (!charset.empty() && !content::IsUtf8Compatible(charset))
            page = content::CharsetToUtf8(page, charset);
        return search::HitLine(page, phrase);
    } catch (const std::exception&) {
        return {}; // the search itself tells what it could not read
    }
}

} // namespace

SearchWorker::SearchWorker(SearchJob job, SearchWorkerEvents events, QObject* parent)
    : QObject(parent), job_(std::move(job)), events_(std::move(events)) {}

SearchWorker::~SearchWorker() {
    StopAndWait();
}

void SearchWorker::Start() {
    if (thread_.joinable() || silenced_) return;
    thread_ = std::thread([this] { Run(); });
}

void SearchWorker::Stop() {
    stop_.request_stop();
}

const search::SearchResult& SearchWorker::StopAndWait() {
    silenced_ = true;
    stop_.request_stop();
    if (thread_.joinable()) thread_.join();
    return result_;
}

void SearchWorker::Post(std::function<void()> call) {
    // The object outlives the thread (its destructor waits for it), so posting to it is
    // safe; a call still queued when the object goes is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call)] {
            if (!silenced_) call();
        },
        Qt::QueuedConnection);
}

void SearchWorker::Run() {
    search::SearchEvents events;
    events.Started = [this](int pages) {
        Post([this, pages] {
            if (events_.started) events_.started(pages);
        });
    };
    events.Progress = [this](int done) {
        Post([this, done] {
            if (events_.progress) events_.progress(done);
        });
    };
    std::optional<search::EBookPages> pages;
    compress::ItemCoder compressor;
    events.Hit = [this, &pages, &compressor](const search::SearchHit& hit) {
        std::string line;
        if (pages && job_.catalog)
            line = LineOfHit(*pages, *job_.catalog, hit, job_.request.Text, compressor);
        Post([this, hit, line = std::move(line)] {
            if (events_.hit) events_.hit(hit, line);
        });
    };
    search::SearchResult result;
    try {
        if (!job_.book) throw search::Error("no eBook file is open");
        pages.emplace(job_.book);
        result = search::RunSearch(*pages, job_.entries, job_.request, events, stop_.get_token());
    } catch (...) {
        // Whatever ends the search early (memory, say) ends it as a failure, in order.
        result.Outcome = search::SearchOutcome::Failed;
        result.Failure = std::current_exception();
    }
    result_ = result;
    Post([this, result = std::move(result)] {
        if (events_.finished) events_.finished(result);
    });
}

} // namespace fw::shell
